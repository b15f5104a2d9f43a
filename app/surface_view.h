#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The part of the window that shows the drawing surface, 800 x 800 at (100, 0).
//
// Show() is the copy of the surface into the window: it paints the picture at once. Any
// other paint of this area (the window shown, resized, restored, or asked to repaint) is a
// repaint of the window: it runs the window's paint handler first, which replaces the
// surface with the empty scene and shows it, and this paint then puts that on the screen.
class SurfaceView : public QWidget {
 public:
  SurfaceView(QWidget* parent, std::function<void()> windowRepainted);

  void Show(const QImage& picture);

  // The picture shown last, if the view was asked to keep it. Keeping it shares the
  // surface's pixels, so the surface's next drawing copies them: a cost per frame that only
  // those who read the picture back (tests) should pay.
  void KeepShownPicture(bool keep) { keepShown_ = keep; }
  const QImage& Shown() const { return shown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> windowRepainted_;
  QImage shown_;
  bool keepShown_ = false;
  bool copyPending_ = false;   // the next paint only puts the last copy on the screen
  bool paintingSelf_ = false;  // a copy made now is put on the screen by this very paint
};
