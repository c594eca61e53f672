#pragma once

#include <QPointF>
#include <QRect>
#include <QRectF>

#include "platform/Geometry.h"

class QScreen;

namespace tilora {

// Converts between the program's root-window pixels and Qt's logical pixels.
// Qt keeps each screen's top-left corner where the root window has it and
// divides distances within the screen by the screen's device pixel ratio
// (fractional ratios included), so a conversion goes through the screen that
// shows the point. Main thread only; needs a Qt application.
class ScreenPixels {
 public:
  // The screen that shows this root-window pixel; the primary screen when none does.
  static QScreen* screenAt(Point root);

  static QPointF toLogical(Point root);
  // Both corners through the screen that shows the rectangle's centre,
  // rounded outwards to whole logical pixels.
  static QRect toLogical(Rect root);
  static Point toRoot(QPointF logical);
  static Rect toRoot(const QRect& logical);

  // A rectangle inside a window, in root-window pixels from the window's
  // top-left corner, in the window's logical pixels at `ratio`.
  static QRectF toWindowLogical(Rect rootInWindow, qreal ratio);
};

}  // namespace tilora
