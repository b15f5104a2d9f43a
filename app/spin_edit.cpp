/*
 * Joins a read-only box and two arrow buttons into one control. Arrow clicks and the Up and Down
 * keys both end in StepUp or StepDown, and the number to display comes back through ShowText.
 */
#include "app/spin_edit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

namespace {

constexpr int kArrowWidth = 13;

QToolButton* MakeArrow(QWidget* parent, Qt::ArrowType direction) {
  auto* arrow = new QToolButton(parent);
  arrow->setArrowType(direction);
  // Keeps the keyboard focus off the button; the click handlers give it to the whole edit, whose
  // key handler needs it.
  arrow->setFocusPolicy(Qt::NoFocus);
  // Holding the mouse down repeats the click, and so the step.
  arrow->setAutoRepeat(true);
  return arrow;
}

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      display_(new QLineEdit(this)),
      up_(MakeArrow(this, Qt::UpArrow)),
      down_(MakeArrow(this, Qt::DownArrow)) {
  setFocusPolicy(Qt::StrongFocus);
  display_->setReadOnly(true);
  display_->setFocusPolicy(Qt::NoFocus);
  display_->setContextMenuPolicy(Qt::NoContextMenu);
  display_->setFrame(true);
  display_->setTextMargins(0, 0, 0, 0);
  QObject::connect(up_, &QToolButton::clicked, this, [this] {
    setFocus(Qt::MouseFocusReason);
    StepUp();
  });
  QObject::connect(down_, &QToolButton::clicked, this, [this] {
    setFocus(Qt::MouseFocusReason);
    StepDown();
  });
}

void TSpinEdit::ShowText(const std::string& text) { display_->setText(QString::fromStdString(text)); }

void TSpinEdit::SetColours(const QColor& box, const QColor& digits) {
  QPalette palette = display_->palette();
  // Set for the disabled group too, or a disabled edit would lose its colours.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setColor(group, QPalette::Base, box);
    palette.setColor(group, QPalette::Text, digits);
  }
  display_->setPalette(palette);
}

void TSpinEdit::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up: StepUp(); break;
    case Qt::Key_Down: StepDown(); break;
    // Returns before the accept below, so the base class decides whether the key travels on to the
    // parent.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}

void TSpinEdit::resizeEvent(QResizeEvent*) {
  // The number's box on the left, the two arrows stacked on the right.
  const int boxWidth = std::max(0, width() - kArrowWidth);
  // At 41 x 30 the box is 28 wide and each arrow 15 high; with an odd height the lower arrow takes
  // the spare pixel.
  const int upperHalf = height() / 2;
  display_->setGeometry(0, 0, boxWidth, height());
  up_->setGeometry(boxWidth, 0, kArrowWidth, upperHalf);
  down_->setGeometry(boxWidth, upperHalf, kArrowWidth, height() - upperHalf);
}
