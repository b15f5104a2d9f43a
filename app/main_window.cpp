#include "app/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QWindow>
#include <algorithm>
#include <iterator>

#include "app/logo.h"
#include "app/surface_view.h"
#include "control/mix_editor.h"
#include "control/mix_editor_look.h"
#include "control/replay_command.h"
#include "control/simulation.h"

namespace {

// Where the window's outer frame stands when it is not maximised, and where the picture
// lies in it.
constexpr QRect kFramePlacement(34, 105, 1265, 900);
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
  label->setGeometry(place.x(), place.y(), std::max(place.width(), label->sizeHint().width()),
                     place.height());
  return label;
}

constexpr QColor kWindowColour(255, 255, 255), kButtonFace(192, 192, 192);

}  // namespace

TForm1::TForm1(Simulation& simulation, const Clock& clock, std::function<void()> beep,
               std::function<void(const std::string&)> announceRun)
    : simulation_(simulation), clock_(clock), beep_(std::move(beep)), announceRun_(std::move(announceRun)) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("VOK_SIM_2001"));
  PlaceNormalWindow();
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
    button->installEventFilter(this);  // Return presses them, as Space does
  }
  connect(Start, &QPushButton::clicked, this, [this] { StartClick(); });
  connect(Stop, &QPushButton::clicked, this, [this] { StopClick(); });

  for (Approach a : kEditorOrder) CreateMixEditor(a);  // top to bottom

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
  ScrollBar1->setRange(kSpeedBarMax, kSpeedBarMin);
  ScrollBar1->setPageStep(0);
  ScrollBar1->setValue(kSpeedBarStart);
  ScrollBar1->setFocusPolicy(Qt::StrongFocus);
  MakeLabel(this, "Label24", {937, 480, 25, 20}, QStringLiteral("Min"));

  QLabel* attribution =
      MakeLabel(this, "Label35", {904, 512, 0, 96},
                QStringLiteral("A crossing of two double guideways, simulated vok by vok."), 13);
  attribution->setWordWrap(true);
  attribution->setFixedWidth(97);
  attribution->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  attribution->setAutoFillBackground(true);
  QPalette silver = attribution->palette();
  silver.setColor(QPalette::Window, QColor(192, 192, 192));
  attribution->setPalette(silver);
}

namespace {

// One row of a mix editor: its spin edit's name, the window's field and handler for it, and
// its label. Its caption and colours are the library's (control/mix_editor_look.h).
struct SpinEditRow {
  const char* name;
  TSpinEdit* TForm1::*field;
  void (TForm1::*handler)();
  const char* labelName;
  int labelX;
};

// One approach's group of the left panel: Straight, Right and Exit, then the Space edit.
struct MixEditorLayout {
  Approach approach;
  SpinEditRow rows[3];
  const char* nulName;
  QLineEdit* TForm1::*nul;
};

QColor QColorOf(Rgb colour) { return {colour.Red, colour.Green, colour.Blue}; }

const MixEditorLayout& LayoutOf(Approach a) {
  // clang-format off
  static const MixEditorLayout kLayouts[] = {
      {Approach::E,
       {{"BlueGreenSpinEdit", &TForm1::BlueGreenSpinEdit, &TForm1::BlueGreenSpinEditChange, "Label11", 17},
        {"LightBlueSpinEdit", &TForm1::LightBlueSpinEdit, &TForm1::LightBlueSpinEditChange, "Label14", 7},
        {"EBlackSpinEdit", &TForm1::EBlackSpinEdit, &TForm1::EBlackSpinEditChange, "Label30", 18}},
       "ENulEdit", &TForm1::ENulEdit},
      {Approach::N,
       {{"PinkSpinEdit", &TForm1::PinkSpinEdit, &TForm1::PinkSpinEditChange, "Label4", 16},
        {"OrangeSpinEdit", &TForm1::OrangeSpinEdit, &TForm1::OrangeSpinEditChange, "Label9", 8},
        {"NBlackSpinEdit", &TForm1::NBlackSpinEdit, &TForm1::NBlackSpinEditChange, "Label25", 16}},
       "NNulEdit", &TForm1::NNulEdit},
      {Approach::S,
       {{"RedSpinEdit", &TForm1::RedSpinEdit, &TForm1::RedSpinEditChange, "Label10", 17},
        {"YellowSpinEdit", &TForm1::YellowSpinEdit, &TForm1::YellowSpinEditChange, "Label12", 7},
        {"SBlackSpinEdit", &TForm1::SBlackSpinEdit, &TForm1::SBlackSpinEditChange, "Label13", 18}},
       "SNulEdit", &TForm1::SNulEdit},
      {Approach::W,
       {{"GreenSpinEdit", &TForm1::GreenSpinEdit, &TForm1::GreenSpinEditChange, "Label1", 16},
        {"BlueSpinEdit", &TForm1::BlueSpinEdit, &TForm1::BlueSpinEditChange, "Label2", 8},
        {"WBlackSpinEdit", &TForm1::WBlackSpinEdit, &TForm1::WBlackSpinEditChange, "Label3", 16}},
       "WNulEdit", &TForm1::WNulEdit},
  };
  // clang-format on
  return *std::find_if(std::begin(kLayouts), std::end(kLayouts),
                       [a](const MixEditorLayout& l) { return l.approach == a; });
}

// The editors stand 136 pixels apart, the first at 80, in the library's order.
int EditorTop(Approach a) {
  const auto row = std::find(kEditorOrder.begin(), kEditorOrder.end(), a) - kEditorOrder.begin();
  return 80 + 136 * static_cast<int>(row);
}

}  // namespace

void TForm1::CreateMixEditor(Approach a) {
  const MixEditorLayout& layout = LayoutOf(a);
  const int top = EditorTop(a);
  const int labelWidths[3] = {26, 38, 26};
  const int values[3] = {kDefaultMix.Straight, kDefaultMix.Right, kDefaultMix.Exit};
  for (int i = 0; i < 3; ++i) {
    const SpinEditRow& row = layout.rows[i];
    const MixFieldName& field = kMixFields[static_cast<std::size_t>(i)];
    const int rowTop = top + 32 * i;
    MakeLabel(this, row.labelName, {row.labelX, rowTop + 8, labelWidths[i], 20},
              QString::fromLatin1(field.caption.data(), static_cast<qsizetype>(field.caption.size())));
    auto* edit = new TSpinEdit(this);
    edit->setObjectName(QString::fromLatin1(row.name));
    edit->setGeometry(48, rowTop, 41, 30);
    edit->setFont(PanelFont(16));
    const BoxColours colours = BoxColoursOf(a, field.field);
    edit->SetColours(QColorOf(colours.box), QColorOf(colours.digits));
    edit->SetText(std::to_string(values[i]));  // before its handler is wired: runs nothing
    edit->setEnabled(i == 0);
    edit->OnChange = [this, handler = row.handler] { (this->*handler)(); };
    this->*row.field = edit;
  }
  auto* nul = new QLineEdit(QString::number(SpaceShare(kDefaultMix)), this);
  nul->setObjectName(QString::fromLatin1(layout.nulName));
  nul->setGeometry(64, top + 96, 25, 28);
  nul->setFont(PanelFont(16));
  nul->setReadOnly(true);
  nul->setEnabled(false);
  nul->setTextMargins(0, 0, 0, 0);
  SetTextColour(*nul, Qt::black);
  this->*layout.nul = nul;
}

void TForm1::SetTabOrder() {
  // START first, then S, W, the speed bar, STOP, N and E; disabled controls are skipped.
  QWidget* const order[] = {Start,
                            RedSpinEdit,
                            YellowSpinEdit,
                            SBlackSpinEdit,
                            SNulEdit,
                            GreenSpinEdit,
                            BlueSpinEdit,
                            WBlackSpinEdit,
                            WNulEdit,
                            ScrollBar1,
                            Stop,
                            PinkSpinEdit,
                            OrangeSpinEdit,
                            NBlackSpinEdit,
                            NNulEdit,
                            BlueGreenSpinEdit,
                            LightBlueSpinEdit,
                            EBlackSpinEdit,
                            ENulEdit};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

MixEditorControls TForm1::Editor(Approach a) const {
  const MixEditorLayout& layout = LayoutOf(a);
  QLineEdit* nul = this->*layout.nul;
  return {*(this->*layout.rows[0].field), *(this->*layout.rows[1].field), *(this->*layout.rows[2].field),
          [nul](const std::string& text) { nul->setText(QString::fromStdString(text)); }};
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
  const MixSet mixes = MixesOfTheEditors();
  PlayRun(simulation_, mixes, *this, clock_, std::nullopt, [this, &mixes](std::uint32_t seed) {
    if (announceRun_) announceRun_(ReplayCommand(seed, mixes));
  });
  if (closeRequested_ && !simulation_.RunInProgress) close();
}

void TForm1::StopClick() { ::StopClick(simulation_.State, *this); }

QImage TForm1::ShownPicture() const { return view_->Shown(); }

std::unique_ptr<DrawingSurface> TForm1::MakeFreshSurface() { return surfaces_.MakeFresh(); }

void TForm1::BlitSurface(const DrawingSurface& surface) {
  if (closeRequested_) return;  // the window is going; the rest of the run is not shown
  view_->Show(surfaces_.PictureOf(surface));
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
  if (event->type() == QEvent::WindowStateChange) {
    // Restored from the task bar: a repaint of the window, which shows the empty scene.
    if (!(windowState() & Qt::WindowMinimized)) view_->update();
    // Back to its normal size: the frame, whose width is known by now, goes to its place.
    if (windowState() == Qt::WindowNoState) PlaceNormalWindow();
  }
  QWidget::changeEvent(event);
}

void TForm1::PlaceNormalWindow() {
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  setGeometry(kFramePlacement.marginsRemoved(frame));
}

void TForm1::showEvent(QShowEvent* event) {
  // Qt serves an uncovered window from its own copy; this window repaints instead, so the
  // expose events of its native window are watched as well.
  windowHandle()->removeEventFilter(this);
  windowHandle()->installEventFilter(this);
  QWidget::showEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == windowHandle() && event->type() == QEvent::Expose && windowHandle()->isExposed()) {
    view_->update();  // a repaint of the window, which shows the empty scene
    return false;
  }
  if (event->type() == QEvent::KeyPress && (watched == Start || watched == Stop)) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      if (!key->isAutoRepeat()) (watched == Start ? Start : Stop)->click();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
