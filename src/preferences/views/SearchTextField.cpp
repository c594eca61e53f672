/*
 * Builds a search field from a frameless QLineEdit between a magnifying-glass label and a clear
 * button, and paints the rounded frame itself. Every text change, whether typed, set or cleared,
 * goes through `queryChanged`, which shows the clear button only for non-empty text and runs the
 * caller's callback. Focus changes of the inner line edit are caught by an event filter so the
 * frame can be repainted.
 */
#include "preferences/views/SearchTextField.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 22;
constexpr qreal kCornerRadius = 5;
constexpr int kGlassSide = 12;
constexpr int kClearSide = 14;
const QColor kFocusBlue(0, 122, 255);

QColor withAlpha(QColor colour, qreal alpha) {
  colour.setAlphaF(alpha);
  return colour;
}

}  // namespace

SearchTextField::SearchTextField(const QString& placeholder, QWidget* parent)
    : QWidget(parent), field_(new QLineEdit(this)), clear_(new QToolButton(this)) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  setFixedHeight(kHeight);

  auto* glass = new QLabel(this);
  const QColor secondary = palette().color(QPalette::PlaceholderText);
  glass->setPixmap(symbolIcon("magnifyingglass", secondary).pixmap(kGlassSide, kGlassSide));

  field_->setPlaceholderText(placeholder);
  field_->setFrame(false);
  // The line edit's own focus ring is turned off so that only the painted frame marks focus.
  field_->setAttribute(Qt::WA_MacShowFocusRect, false);
  field_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
  // Focus belongs to the inner line edit, not this widget, so its focus events are watched to
  // repaint the frame.
  field_->installEventFilter(this);
  connect(field_, &QLineEdit::textChanged, this,
          [this](const QString& text) { queryChanged(text); });

  clear_->setIcon(symbolIcon("xmark.circle.fill", palette().color(QPalette::WindowText)));
  clear_->setIconSize(QSize(kClearSide, kClearSide));
  clear_->setAutoRaise(true);
  // Without focus the button cannot take focus from the line edit on a click.
  clear_->setFocusPolicy(Qt::NoFocus);
  clear_->setCursor(Qt::ArrowCursor);
  clear_->setToolTip(QStringLiteral("Clear"));
  auto* faded = new QGraphicsOpacityEffect(clear_);
  faded->setOpacity(0.5);
  clear_->setGraphicsEffect(faded);
  clear_->hide();
  // Clearing raises textChanged, so the button hides and the callback runs through `queryChanged`.
  connect(clear_, &QToolButton::clicked, this, [this] { field_->clear(); });

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(5, 0, 3, 0);
  row->setSpacing(4);
  row->addWidget(glass);
  row->addWidget(field_, 1);
  row->addWidget(clear_);
}

void SearchTextField::setQuery(const QString& query) {
  field_->setText(query);
}

QString SearchTextField::query() const {
  return field_->text();
}

bool SearchTextField::isFocused() const {
  return field_->hasFocus();
}

QSize SearchTextField::sizeHint() const {
  return {kWidth, kHeight};
}

bool SearchTextField::eventFilter(QObject* watched, QEvent* event) {
  if (watched == field_ &&
      (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    update();
  }
  return QWidget::eventFilter(watched, event);
}

void SearchTextField::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const bool focused = isFocused();
  const qreal line = focused ? 3 : 1;
  // The frame is inset by half the pen width so the stroke stays inside the widget: focused at
  // 200×22, the 3-point line draws on a rect from (1.5, 1.5) sized 197×19.
  const QRectF frame = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
  QPainterPath rounded;
  rounded.addRoundedRect(frame, kCornerRadius, kCornerRadius);
  painter.fillPath(rounded, withAlpha(palette().color(QPalette::PlaceholderText), 0.1));
  const QColor border = focused ? withAlpha(kFocusBlue, 0.7) : withAlpha(Qt::gray, 0.2);
  painter.strokePath(rounded, QPen(border, line));
}

void SearchTextField::queryChanged(const QString& query) {
  // The clear button appears only while there is text.
  clear_->setVisible(!query.isEmpty());
  if (changed_) changed_(query);
}

}  // namespace tilora
