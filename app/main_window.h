#pragma once

#include <QWidget>
#include <functional>
#include <string>

#include "app/spin_edit.h"
#include "control/simulation.h"
#include "platform/clock.h"
#include "platform/qt/raster_surface_source.h"
#include "platform/window_port.h"
#include "sim/movement_mix.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class SurfaceView;
struct MixEditorControls;

// The simulator's one window: START and STOP and the four movement-mix editors on the left,
// the picture in the middle, the logo and the speed bar on the right. A run plays inside the
// START click; the window handles its input once per frame, when the run lets it.
class TForm1 : public QWidget, public WindowPort {
 public:
  // `beep` sounds the system's alert (tests count it instead). `announceRun`, if given, gets
  // at every START the command that plays that run again without the window.
  TForm1(Simulation& simulation, const Clock& clock, std::function<void()> beep,
         std::function<void(const std::string& replayCommand)> announceRun = {});

  // The create and paint handler: fresh paths, a fresh silver surface with the empty scene,
  // shown in the window.
  void FormCreate();
  void StartClick();
  void StopClick();

  // The twelve mix-editor handlers, run by their spin edits' changes.
  void GreenSpinEditChange();
  void BlueSpinEditChange();
  void WBlackSpinEditChange();
  void RedSpinEditChange();
  void YellowSpinEditChange();
  void SBlackSpinEditChange();
  void BlueGreenSpinEditChange();
  void LightBlueSpinEditChange();
  void EBlackSpinEditChange();
  void PinkSpinEditChange();
  void OrangeSpinEditChange();
  void NBlackSpinEditChange();

  // The shares the three spin edits of every approach hold, as a START reads them.
  MixSet MixesOfTheEditors() const;

  // What the picture area shows now, if it was asked to keep it (PictureArea()).
  QImage ShownPicture() const;
  SurfaceView* PictureArea() const { return view_; }

  // WindowPort: what a run asks of the window.
  std::unique_ptr<DrawingSurface> MakeFreshSurface() override;
  void BlitSurface(const DrawingSurface& surface) override;
  void FocusStartButton() override;
  void FocusStopButton() override;
  int SpeedBarPosition() const override;
  void ProcessPendingInput() override;
  void Beep() override;

  QPushButton* Start;
  QPushButton* Stop;
  TSpinEdit *GreenSpinEdit, *BlueSpinEdit, *WBlackSpinEdit;
  TSpinEdit *RedSpinEdit, *YellowSpinEdit, *SBlackSpinEdit;
  TSpinEdit *BlueGreenSpinEdit, *LightBlueSpinEdit, *EBlackSpinEdit;
  TSpinEdit *PinkSpinEdit, *OrangeSpinEdit, *NBlackSpinEdit;
  QLineEdit *WNulEdit, *SNulEdit, *ENulEdit, *NNulEdit;
  QLabel* Image1;
  QScrollBar* ScrollBar1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls();
  void CreateMixEditor(Approach a);
  void SetTabOrder();
  void PlaceNormalWindow();
  MixEditorControls Editor(Approach a) const;

  Simulation& simulation_;
  const Clock& clock_;
  std::function<void()> beep_;
  std::function<void(const std::string&)> announceRun_;
  RasterSurfaceSource surfaces_;
  SurfaceView* view_ = nullptr;
  bool closeRequested_ = false;  // closed during a run: the run ends, then the window closes
};
