/*
 * Turns application ids and symbol names into pixmaps, keeping each in a map keyed by (id, side)
 * or (name, side, colour), so every lookup after the first returns the stored pixmap by reference.
 * Loading falls back in steps. An application uses the name or path from the supplied callback,
 * then the theme's generic application icon, then a painted drawing. A symbol uses its mapped
 * theme icon, then PaintedSymbols. The device pixel ratio is read when a pixmap is made and is not
 * part of any key, so a cached pixmap keeps the ratio it was made at.
 */
#include "platform/qt/IconCache.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <array>

#include "platform/qt/PaintedSymbols.h"

namespace tilora {

namespace {

constexpr std::string_view kGenericApplication = "application-x-executable";
// Our generic application icon: a mid tone that reads on light and dark grounds.
const QColor kGenericColour(96, 112, 140);

struct SymbolName {
  std::string_view symbol;
  std::string_view theme;
};

// Several symbols share one theme name: "plus", "plus.circle" and "plus.square" all map to
// list-add. A symbol missing here, such as "rectangle.inset.fill", gets an empty name, which
// pixmapOf turns into a null pixmap, so it is always painted.
constexpr std::array kSymbolNames{
    SymbolName{"questionmark.square", "dialog-question"},
    SymbolName{"minus.circle", "list-remove"},
    SymbolName{"plus.circle", "list-add"},
    SymbolName{"plus", "list-add"},
    SymbolName{"plus.square", "list-add"},
    SymbolName{"chevron.down", "go-down"},
    SymbolName{"chevron.up", "go-up"},
    SymbolName{"chevron.left", "go-previous"},
    SymbolName{"chevron.right", "go-next"},
    SymbolName{"arrowtriangle.down.square", "go-down"},
    SymbolName{"arrowtriangle.up.square", "go-up"},
    SymbolName{"slider.horizontal.3", "preferences-system"},
    SymbolName{"command", "preferences-desktop-keyboard-shortcuts"},
    SymbolName{"square.grid.4x3.fill", "view-app-grid"},
    SymbolName{"rectangle.lefthalf.inset.fill.arrow.left", "view-dual"},
    SymbolName{"macwindow", "preferences-system-windows"},
    SymbolName{"nosign", "action-unavailable"},
    SymbolName{"heart", "emblem-favorite"},
    SymbolName{"magnifyingglass", "edit-find"},
    SymbolName{"xmark.circle.fill", "edit-clear"},
    SymbolName{"location.circle", "help-browser"},
    SymbolName{"book.fill", "help-contents"},
    SymbolName{"house.fill", "go-home"},
    SymbolName{"paperplane.fill", "mail-send"},
    SymbolName{"person.crop.circle", "avatar-default"},
    SymbolName{"lock.shield.fill", "security-high"},
    SymbolName{"envelope.fill", "mail-message-new"},
    SymbolName{"arrow.clockwise.circle", "view-refresh"},
};

// Without an application object, pixmaps are made at ratio 1.
qreal pixelRatio() {
  return qApp ? qApp->devicePixelRatio() : 1.0;
}

// The icon at `side` logical pixels; null when neither a file nor the theme has it.
QPixmap pixmapOf(const std::string& nameOrPath, int side) {
  if (nameOrPath.empty()) return {};
  const QString name = QString::fromStdString(nameOrPath);
  // Only an absolute path is loaded as a file; any other string, a relative path included, is
  // looked up as a theme name.
  const QIcon icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
  if (icon.isNull()) return {};
  return icon.pixmap(QSize(side, side), pixelRatio());
}

}  // namespace

const QPixmap& IconCache::appIcon(const std::string& bundleId, int side) {
  auto key = std::make_pair(bundleId, side);
  auto found = apps_.find(key);
  // Loads only on a miss. The returned reference stays valid while the cache lives, because
  // std::map never moves its nodes on insertion and nothing is erased.
  if (found == apps_.end()) found = apps_.emplace(key, loadAppIcon(bundleId, side)).first;
  return found->second;
}

const QPixmap& IconCache::symbol(std::string_view name, int side, QColor colour) {
  // The colour is part of the key, so one symbol in white and in grey gives two entries. A theme
  // icon found for both is the same image, since only the painted fallback uses the colour.
  auto key = std::make_tuple(std::string(name), side, colour.rgba());
  auto found = symbols_.find(key);
  if (found == symbols_.end()) found = symbols_.emplace(key, loadSymbol(name, side, colour)).first;
  return found->second;
}

std::string_view IconCache::themeNameOf(std::string_view symbol) {
  for (const auto& entry : kSymbolNames) {
    if (entry.symbol == symbol) return entry.theme;
  }
  return {};
}

QPixmap IconCache::loadAppIcon(const std::string& bundleId, int side) const {
  // With no callback, the empty name gives a null pixmap and the generic icon is used.
  QPixmap pixmap = pixmapOf(iconNameOf_ ? iconNameOf_(bundleId, side) : std::string(), side);
  if (pixmap.isNull()) pixmap = pixmapOf(std::string(kGenericApplication), side);
  // The painted drawing is the last step, so appIcon does not end on a null pixmap from the two
  // lookups above.
  if (pixmap.isNull()) pixmap = PaintedSymbols::paint("app", side, kGenericColour, pixelRatio());
  return pixmap;
}

QPixmap IconCache::loadSymbol(std::string_view name, int side, QColor colour) const {
  QPixmap pixmap = pixmapOf(std::string(themeNameOf(name)), side);
  if (pixmap.isNull()) pixmap = PaintedSymbols::paint(name, side, colour, pixelRatio());
  return pixmap;
}

}  // namespace tilora
