#include "app/main_window.h"

#include <algorithm>
#include <iterator>
#include <tuple>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/logo.h"
#include "app/mix_editor.h"
#include "app/platform/raster_surface.h"
#include "app/surface_view.h"
#include "results/stop_command.h"

namespace {

// Where the window opens before it is maximised, and where the picture lies in it.
constexpr QRect kPlacement(34, 105, 1265, 900);
constexpr QPoint kPictureOrigin(100, 0);

// The fonts of the panel: DejaVu stands in for the classic sans and serif faces. Labels are
// a little smaller than the other controls, as DejaVu Sans runs wider than the classic face.
constexpr int kLabelFontHeight = 14;

QFont PanelFont(int pixelHeight, bool serifBold = false) {
  QFont font(serifBold ? QStringLiteral("DejaVu Serif") : QStringLiteral("DejaVu Sans"));
  font.setPixelSize(pixelHeight);
  font.setBold(serifBold);
  return font;
}

void SetTextColour(QWidget& widget, const QColor& colour) {
  QPalette palette = widget.palette();
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
      palette.setColor(group, role, colour);
    }
  }
  widget.setPalette(palette);
}

// A label at its place, at least as wide as its caption, so that no caption is cut off.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRect& place, const QString& caption,
                  int fontHeight = kLabelFontHeight) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setFont(PanelFont(fontHeight));
  SetTextColour(*label, Qt::black);
  label->setGeometry(place.x(), place.y(), std::max(place.width(), label->sizeHint().width()), place.height());
  return label;
}

constexpr QColor kWindowColour(255, 255, 255), kWindowTextColour(0, 0, 0), kButtonFace(192, 192, 192);

}  // namespace

TForm1::TForm1(Simulation& simulation, const Clock& clock, std::function<void()> beep)
    : simulation_(simulation), clock_(clock), beep_(std::move(beep)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("VOK_SIM_2001"));
  setGeometry(kPlacement);
  setFont(PanelFont(24));
  // The classic button face: the panels in silver, like the picture between them.
  QPalette face = palette();
  face.setColor(QPalette::Window, kButtonFace);
  face.setColor(QPalette::Button, kButtonFace);
  setPalette(face);
  CreateControls();
  SetTabOrder();
  FormCreate();  // as the create handler; the window is not visible yet, so nothing shows
}

void TForm1::CreateControls() {
  Start = new QPushButton(QStringLiteral("START"), this);
  Start->setObjectName(QStringLiteral("Start"));
  Start->setGeometry(8, 16, 81, 25);
  Stop = new QPushButton(QStringLiteral("STOP"), this);
  Stop->setObjectName(QStringLiteral("Stop"));
  Stop->setGeometry(8, 48, 81, 25);
  for (QPushButton* button : {Start, Stop}) {
    button->setFont(PanelFont(16, true));
    SetTextColour(*button, kWindowColour);
  }
  connect(Start, &QPushButton::clicked, this, [this] { StartClick(); });
  connect(Stop, &QPushButton::clicked, this, [this] { StopClick(); });

  CreateMixEditor(Approach::E, 80);
  CreateMixEditor(Approach::N, 216);
  CreateMixEditor(Approach::S, 352);
  CreateMixEditor(Approach::W, 488);

  view_ = new SurfaceView(this, [this] { FormCreate(); });
  view_->setGeometry(QRect(kPictureOrigin, QSize(DrawingSurface::kWidth, DrawingSurface::kHeight)));

  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(904, 16, 97, 81);
  Image1->setScaledContents(true);
  Image1->setPixmap(QPixmap::fromImage(MakeLogo()));

  MakeLabel(this, "Label22", {929, 104, 55, 20}, QStringLiteral("SPEED"));
  MakeLabel(this, "Label23", {937, 120, 29, 20}, QStringLiteral("Max"));
  ScrollBar1 = new QScrollBar(Qt::Vertical, this);
  ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
  ScrollBar1->setGeometry(945, 144, 16, 329);
  ScrollBar1->setRange(0, 100);
  ScrollBar1->setPageStep(0);
  ScrollBar1->setValue(50);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  MakeLabel(this, "Label24", {937, 480, 25, 20}, QStringLiteral("Min"));

  QLabel* attribution = MakeLabel(this, "Label35", {904, 512, 0, 96},
                                  QStringLiteral("A crossing of two double guideways, simulated vok by vok."), 13);
  attribution->setWordWrap(true);
  attribution->setFixedWidth(97);
  attribution->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  attribution->setAutoFillBackground(true);
  QPalette silver = attribution->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  attribution->setPalette(silver);
}

void TForm1::CreateMixEditor(Approach a, int top) {
  struct Style {
    QColor box;
    QColor digits;
  };
  // Each approach's controls, top to bottom Straight, Right, Exit and Space: names, the
  // labels' names and places, and the colours of the spin edits' boxes and digits.
  const QColor white(255, 255, 255);
  const struct {
    Approach approach;
    const char* names[4];
    const char* labelNames[3];
    int labelX[3];
    Style styles[3];
  } groups[] = {
      {Approach::E, {"BlueGreenSpinEdit", "LightBlueSpinEdit", "EBlackSpinEdit", "ENulEdit"}, {"Label11", "Label14", "Label30"},
       {17, 7, 18}, {{QColor(0, 128, 128), white}, {QColor(0, 255, 255), kWindowTextColour}, {Qt::black, kWindowColour}}},
      {Approach::N, {"PinkSpinEdit", "OrangeSpinEdit", "NBlackSpinEdit", "NNulEdit"}, {"Label4", "Label9", "Label25"},
       {16, 8, 16}, {{QColor(255, 0, 255), white}, {QColor(128, 0, 0), kWindowColour}, {Qt::black, kWindowColour}}},
      {Approach::S, {"RedSpinEdit", "YellowSpinEdit", "SBlackSpinEdit", "SNulEdit"}, {"Label10", "Label12", "Label13"},
       {17, 7, 18}, {{QColor(255, 0, 0), white}, {QColor(255, 255, 0), kWindowTextColour}, {Qt::black, kWindowColour}}},
      {Approach::W, {"GreenSpinEdit", "BlueSpinEdit", "WBlackSpinEdit", "WNulEdit"}, {"Label1", "Label2", "Label3"},
       {16, 8, 16}, {{QColor(0, 128, 0), white}, {QColor(0, 0, 255), kWindowColour}, {Qt::black, kWindowColour}}},
  };
  const auto& group = *std::find_if(std::begin(groups), std::end(groups), [a](const auto& g) { return g.approach == a; });

  const char* captions[3] = {"Strt", "Right", "Exit"};
  const int labelWidths[3] = {26, 38, 26};
  const int values[3] = {40, 30, 20};
  TSpinEdit* edits[3];
  for (int i = 0; i < 3; ++i) {
    const int rowTop = top + 32 * i;
    MakeLabel(this, group.labelNames[i], {group.labelX[i], rowTop + 8, labelWidths[i], 20}, QString::fromLatin1(captions[i]));
    auto* edit = new TSpinEdit(this);
    edit->setObjectName(QString::fromLatin1(group.names[i]));
    edit->setGeometry(48, rowTop, 41, 30);
    edit->setFont(PanelFont(16));
    edit->SetColours(group.styles[i].box, group.styles[i].digits);
    edit->SetText(QString::number(values[i]));  // no handler is wired yet
    edit->setEnabled(i == 0);
    edits[i] = edit;
  }
  auto* nul = new QLineEdit(QStringLiteral("10"), this);
  nul->setObjectName(QString::fromLatin1(group.names[3]));
  nul->setGeometry(64, top + 96, 25, 28);
  nul->setFont(PanelFont(16));
  nul->setReadOnly(true);
  nul->setEnabled(false);
  nul->setTextMargins(0, 0, 0, 0);
  SetTextColour(*nul, Qt::black);

  switch (a) {
    case Approach::W:
      std::tie(GreenSpinEdit, BlueSpinEdit, WBlackSpinEdit, WNulEdit) = std::tuple(edits[0], edits[1], edits[2], nul);
      GreenSpinEdit->OnChange = [this] { GreenSpinEditChange(); };
      BlueSpinEdit->OnChange = [this] { BlueSpinEditChange(); };
      WBlackSpinEdit->OnChange = [this] { WBlackSpinEditChange(); };
      break;
    case Approach::S:
      std::tie(RedSpinEdit, YellowSpinEdit, SBlackSpinEdit, SNulEdit) = std::tuple(edits[0], edits[1], edits[2], nul);
      RedSpinEdit->OnChange = [this] { RedSpinEditChange(); };
      YellowSpinEdit->OnChange = [this] { YellowSpinEditChange(); };
      SBlackSpinEdit->OnChange = [this] { SBlackSpinEditChange(); };
      break;
    case Approach::E:
      std::tie(BlueGreenSpinEdit, LightBlueSpinEdit, EBlackSpinEdit, ENulEdit) = std::tuple(edits[0], edits[1], edits[2], nul);
      BlueGreenSpinEdit->OnChange = [this] { BlueGreenSpinEditChange(); };
      LightBlueSpinEdit->OnChange = [this] { LightBlueSpinEditChange(); };
      EBlackSpinEdit->OnChange = [this] { EBlackSpinEditChange(); };
      break;
    case Approach::N:
      std::tie(PinkSpinEdit, OrangeSpinEdit, NBlackSpinEdit, NNulEdit) = std::tuple(edits[0], edits[1], edits[2], nul);
      PinkSpinEdit->OnChange = [this] { PinkSpinEditChange(); };
      OrangeSpinEdit->OnChange = [this] { OrangeSpinEditChange(); };
      NBlackSpinEdit->OnChange = [this] { NBlackSpinEditChange(); };
      break;
  }
}

void TForm1::SetTabOrder() {
  // START first, then S, W, the speed bar, STOP, N and E; disabled controls are skipped.
  QWidget* const order[] = {Start,         RedSpinEdit,  YellowSpinEdit, SBlackSpinEdit,    SNulEdit,
                            GreenSpinEdit, BlueSpinEdit, WBlackSpinEdit, WNulEdit,          ScrollBar1,
                            Stop,          PinkSpinEdit, OrangeSpinEdit, NBlackSpinEdit,    NNulEdit,
                            BlueGreenSpinEdit, LightBlueSpinEdit, EBlackSpinEdit, ENulEdit};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

MixEditorControls TForm1::Editor(Approach a) const {
  switch (a) {
    case Approach::W: return {*GreenSpinEdit, *BlueSpinEdit, *WBlackSpinEdit, *WNulEdit};
    case Approach::S: return {*RedSpinEdit, *YellowSpinEdit, *SBlackSpinEdit, *SNulEdit};
    case Approach::E: return {*BlueGreenSpinEdit, *LightBlueSpinEdit, *EBlackSpinEdit, *ENulEdit};
    case Approach::N: break;
  }
  return {*PinkSpinEdit, *OrangeSpinEdit, *NBlackSpinEdit, *NNulEdit};
}

void TForm1::GreenSpinEditChange() { StraightChanged(Editor(Approach::W)); }
void TForm1::BlueSpinEditChange() { RightChanged(Editor(Approach::W)); }
void TForm1::WBlackSpinEditChange() { ExitChanged(Editor(Approach::W)); }
void TForm1::RedSpinEditChange() { StraightChanged(Editor(Approach::S)); }
void TForm1::YellowSpinEditChange() { RightChanged(Editor(Approach::S)); }
void TForm1::SBlackSpinEditChange() { ExitChanged(Editor(Approach::S)); }
void TForm1::BlueGreenSpinEditChange() { StraightChanged(Editor(Approach::E)); }
void TForm1::LightBlueSpinEditChange() { RightChanged(Editor(Approach::E)); }
void TForm1::EBlackSpinEditChange() { ExitChanged(Editor(Approach::E)); }
void TForm1::PinkSpinEditChange() { StraightChanged(Editor(Approach::N)); }
void TForm1::OrangeSpinEditChange() { RightChanged(Editor(Approach::N)); }
void TForm1::NBlackSpinEditChange() { ExitChanged(Editor(Approach::N)); }

MixSet TForm1::MixesOfTheEditors() const {
  MixSet mixes;
  for (Approach a : kApproaches) {
    const MixEditorControls editor = Editor(a);
    mixes[a] = {editor.Strt.Value(), editor.Right.Value(), editor.Exit.Value()};
  }
  return mixes;
}

void TForm1::FormCreate() { ShowEmptyScene(simulation_, *this); }

void TForm1::StartClick() {
  PlayRun(simulation_, MixesOfTheEditors(), *this, clock_);
  if (closeRequested_ && !simulation_.RunInProgress) close();
}

void TForm1::StopClick() { ::StopClick(simulation_.State, *this); }

QImage TForm1::ShownPicture() const { return view_->Shown(); }

std::unique_ptr<DrawingSurface> TForm1::MakeFreshSurface() { return std::make_unique<RasterSurface>(); }

void TForm1::BlitSurface(const DrawingSurface& surface) {
  if (closeRequested_) return;  // the window is going; the rest of the run is not shown
  view_->Show(static_cast<const RasterSurface&>(surface).Image());
}

void TForm1::FocusStartButton() { Start->setFocus(Qt::OtherFocusReason); }
void TForm1::FocusStopButton() { Stop->setFocus(Qt::OtherFocusReason); }
int TForm1::SpeedBarPosition() const { return ScrollBar1->value(); }
void TForm1::ProcessPendingInput() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void TForm1::Beep() {
  if (!closeRequested_) beep_();
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!simulation_.RunInProgress) {
    event->accept();
    return;
  }
  // Closed during a run: the run ends at this frame's stop test, START's handler returns,
  // and only then does the window close, so no handler runs on a window that is gone.
  closeRequested_ = true;
  simulation_.State.StopRequested = true;
  event->ignore();
}

void TForm1::changeEvent(QEvent* event) {
  // Restored from the task bar: a repaint of the window, which shows the empty scene.
  if (event->type() == QEvent::WindowStateChange && !(windowState() & Qt::WindowMinimized)) view_->update();
  QWidget::changeEvent(event);
}
