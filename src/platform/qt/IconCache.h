#pragma once

#include <QColor>
#include <QPixmap>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace tilora {

// Application icons and named symbols as pixmaps, each made once per size and
// kept: drawing an overlay never reads an icon theme again. Pixmaps are made
// at the application's device pixel ratio. Main thread only.
class IconCache {
 public:
  // The icon name, or the path of an icon file, of the application with this
  // id, best for a square of `side` pixels (the catalogue's `appIcon`).
  using IconNameOf = std::function<std::string(const std::string& bundleId, int side)>;

  explicit IconCache(IconNameOf iconNameOf) : iconNameOf_(std::move(iconNameOf)) {}

  // The application's icon, `side` logical pixels square: from its file or
  // the icon theme, else the theme's generic application icon, else our own
  // drawing of one.
  const QPixmap& appIcon(const std::string& bundleId, int side);
  // A symbol named as the overlays name them ("minus.circle", "chevron.down",
  // "plus" …): the icon theme's closest icon, else our own drawing in `colour`.
  const QPixmap& symbol(std::string_view name, int side, QColor colour = Qt::white);

  // The freedesktop icon name closest to a symbol; empty when there is none.
  static std::string_view themeNameOf(std::string_view symbol);

 private:
  QPixmap loadAppIcon(const std::string& bundleId, int side) const;
  QPixmap loadSymbol(std::string_view name, int side, QColor colour) const;

  IconNameOf iconNameOf_;
  std::map<std::pair<std::string, int>, QPixmap> apps_;
  std::map<std::tuple<std::string, int, QRgb>, QPixmap> symbols_;
};

}  // namespace tilora
