#pragma once

#include <QColor>
#include <QPixmap>
#include <string_view>

namespace tilora {

// Our own drawings of the symbols the views use, for an icon theme that lacks
// them: "questionmark.square", "minus.circle", "plus", "plus.square",
// "chevron.down" / "chevron.up" / "chevron.left" / "chevron.right", the
// generic application icon ("app"), the preference window's sidebar
// ("slider.horizontal.3", "command", "square.grid.4x3.fill",
// "rectangle.lefthalf.inset.fill.arrow.left", "macwindow", "nosign", "heart")
// and its controls ("magnifyingglass", "xmark.circle.fill", "location.circle",
// "book.fill"), and the tutorial's "arrow.clockwise.circle". An unknown name is drawn as "questionmark.square".
class PaintedSymbols {
 public:
  // The symbol in `colour` on a transparent square of `side` logical pixels.
  static QPixmap paint(std::string_view name, int side, QColor colour, qreal ratio);
};

}  // namespace tilora
