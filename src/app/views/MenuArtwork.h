#pragma once

#include <QColor>
#include <QIcon>
#include <QRectF>
#include <optional>
#include <string>

namespace tilora {

// The pictures of the tray and its menu, drawn by our own code: the tray icon
// ("menu") and, for each layout mode, a screen outline with the area the mode
// gives the window filled in.
class MenuArtwork {
 public:
  // Side, in pixels, the pictures are drawn at; Qt scales them down as needed.
  static constexpr int kSide = 64;

  // The tray icon: a screen split into tiles, one of them taken.
  static QIcon trayIcon();
  // The picture for a menu item's icon name: one of ours, an application
  // icon file, or a name of the icon theme. Null for an empty name.
  static QIcon icon(const std::string& name, const QColor& ink);
  // The area, as fractions of the screen, that a mode's picture fills; none
  // for names that are not pictures of ours.
  static std::optional<QRectF> modeArea(const std::string& name);

 private:
  static QIcon modeIcon(const QRectF& area, const QColor& ink);
  static QIcon moveIcon(const QColor& ink);
};

}  // namespace tilora
