#pragma once

#include <QPixmap>

namespace tilora {

// The layout guide's centre pictures, our own artwork: "guideCenter" — the
// arrow keys with Enter (↩), the keys layout mode listens to — and
// "guideCenterBlock" — the same keys greyed under a prohibition sign, for an
// application layout mode leaves alone.
class GuideArtwork {
 public:
  static constexpr int kSide = 128;
  // The red of the prohibition sign.
  static const QColor kProhibitionRed;

  // The picture, kSide logical pixels square on a transparent ground.
  static QPixmap picture(bool blocked, qreal ratio);
};

}  // namespace tilora
