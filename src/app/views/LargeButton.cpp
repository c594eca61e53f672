/*
 * Draws a push button by hand. The constructor sets the title, a larger semibold font and a fixed
 * height, and wires clicks to the given action. sizeHint measures the title in that font.
 * paintEvent fills a rounded body and centres the title, passing both colours through shown so
 * that the pressed and disabled states fade them.
 */
#include "app/views/LargeButton.h"

#include <QPainter>
#include <utility>

namespace tilora {

namespace {

// The title's size in logical pixels, as the button was drawn at.
constexpr int kTitlePixels = 19;
constexpr int kVerticalPadding = 10;
constexpr qreal kCornerRadius = 6;
constexpr qreal kOutlineWidth = 1;

}  // namespace

LargeButton::LargeButton(const QString& title, QColor background, QColor foreground,
                         std::function<void()> action, QWidget* parent)
    : QAbstractButton(parent), background_(background), foreground_(foreground) {
  setText(title);
  setCursor(Qt::PointingHandCursor);
  QFont titleFont = font();
  titleFont.setPixelSize(kTitlePixels);
  titleFont.setWeight(QFont::DemiBold);
  setFont(titleFont);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The action is moved into the lambda, and an empty action makes a click do nothing.
  QObject::connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
    if (action) action();
  });
}

QSize LargeButton::sizeHint() const {
  const QFontMetrics metrics(font());
  // The same 10 px goes on every side: a title 100 px wide and 22 px tall asks for 120 × 42.
  return {metrics.horizontalAdvance(text()) + 2 * kVerticalPadding,
          metrics.height() + 2 * kVerticalPadding};
}

void LargeButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by half the outline width, because the stroke is centred on the path and would otherwise
  // be cut at the widget's edge.
  const QRectF body = QRectF(rect()).adjusted(kOutlineWidth / 2, kOutlineWidth / 2,
                                              -kOutlineWidth / 2, -kOutlineWidth / 2);
  painter.setPen(QPen(shown(background_), kOutlineWidth));
  painter.setBrush(shown(background_));
  painter.drawRoundedRect(body, kCornerRadius, kCornerRadius);
  painter.setPen(shown(foreground_));
  painter.drawText(rect(), Qt::AlignCenter, text());
}

QColor LargeButton::shown(QColor colour) const {
  // This scales the colour's own alpha: an opaque colour drops to 0.3, and one already at 0.5
  // drops to 0.15.
  if (isDown() || !isEnabled()) colour.setAlphaF(colour.alphaF() * kFadedOpacity);
  return colour;
}

}  // namespace tilora
