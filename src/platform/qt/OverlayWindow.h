#pragma once

#include <QColor>
#include <QPropertyAnimation>
#include <QRegion>
#include <QWidget>
#include <optional>

#include "platform/Geometry.h"

namespace tilora {

// The base of the program's overlays (the layout guide, the working-group
// panel): a frameless window the window manager never sees (override-redirect),
// so it takes no focus and is in no task bar or client list; keys reach the
// program through its keyboard grab instead. The native window is made once,
// with the widget; showing and hiding only map and unmap it.
//
// The "material" behind an overlay's content depends on the compositor: with
// one, a dark translucent fill that fades in over 0.1 s; without one, an
// opaque dark fill, no fade, and the holes cut out of the window's shape.
class OverlayWindow : public QWidget {
 public:
  static constexpr int kFadeMilliseconds = 100;

  explicit OverlayWindow(bool compositing);

  // Moves and sizes the window over this root-window rectangle; does nothing
  // when the window is there already.
  void setFrameInRootPixels(Rect frame);
  std::optional<Rect> frameInRootPixels() const { return frame_; }

  // Maps the window on top of every other (fading it in with a compositor).
  void showNow();
  // Unmaps the window at once.
  void hideNow();

  void setCompositing(bool compositing);
  bool compositing() const { return compositing_; }

  // Where the windows below show through, in logical pixels of this window.
  // Without a compositor they are cut out of the window's shape; with one the
  // overlay leaves them unpainted.
  void setHoles(const QRegion& holes);
  const QRegion& holes() const { return holes_; }

  // The fill of the dimmed area: black at `opacity` with a compositor, an
  // opaque dark grey of about the same look without one.
  QColor materialColor(double opacity) const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void applyShape();

  bool compositing_;
  std::optional<Rect> frame_;
  QRegion holes_;
  QPropertyAnimation fade_;
};

}  // namespace tilora
