#pragma once

#include <QPixmap>
#include <QSize>

namespace tilora {

// The tutorial's desktop picture, our own artwork ("wallpaper"): a calm
// landscape at dusk — a sky fading to warm light, a low sun and rolling hills
// over a lake — drawn at whatever size it is to fill.
class TutorialArtwork {
 public:
  // The picture filling `size` logical pixels at `ratio` device pixels each.
  static QPixmap wallpaper(QSize size, qreal ratio);
};

}  // namespace tilora
