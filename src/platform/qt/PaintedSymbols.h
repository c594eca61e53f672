#pragma once

#include <QColor>
#include <QPixmap>
#include <string_view>

namespace tilora {

// Our own drawings of the symbols the overlays use, for an icon theme that
// lacks them: "questionmark.square", "minus.circle", "plus", "plus.square",
// "chevron.down" / "chevron.up" / "chevron.left" / "chevron.right", and the
// generic application icon ("app"). An unknown name is drawn as
// "questionmark.square".
class PaintedSymbols {
 public:
  // The symbol in `colour` on a transparent square of `side` logical pixels.
  static QPixmap paint(std::string_view name, int side, QColor colour, qreal ratio);
};

}  // namespace tilora
