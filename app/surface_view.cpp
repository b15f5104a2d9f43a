#include "app/surface_view.h"

#include <QPainter>

SurfaceView::SurfaceView(QWidget* parent, std::function<void()> windowRepainted)
    : QWidget(parent), windowRepainted_(std::move(windowRepainted)) {
  setAttribute(Qt::WA_OpaquePaintEvent);  // the picture covers every pixel
}

void SurfaceView::Show(const QImage& picture) {
  shown_ = picture;  // shared with the surface until the surface draws again
  if (paintingSelf_) return;
  copyPending_ = true;
  repaint();  // at once, as a copy into the window is; does nothing while hidden
  copyPending_ = false;
}

void SurfaceView::paintEvent(QPaintEvent*) {
  if (!copyPending_) {
    paintingSelf_ = true;
    windowRepainted_();  // shows the empty scene through Show()
    paintingSelf_ = false;
  }
  QPainter painter(this);
  if (shown_.isNull()) {
    painter.fillRect(rect(), palette().window());
  } else {
    painter.setCompositionMode(QPainter::CompositionMode_Source);  // opaque: a plain copy
    painter.drawImage(0, 0, shown_);
  }
  if (!keepShown_) shown_ = QImage();
}
