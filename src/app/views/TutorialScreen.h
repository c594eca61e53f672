#pragma once

#include <QPixmap>
#include <functional>
#include <vector>

#include "app/tutorial/TutorialLayers.h"
#include "app/tutorial/TutorialState.h"
#include "app/tutorial/TutorialSteps.h"
#include "platform/qt/ClosableWindow.h"

namespace tilora {

// The tutorial's top-level window: frameless, above the others, taking the
// focus. It paints the pictures of the state it was last given (see
// TutorialPainter) behind its child widgets, and tells when Esc reaches it.
class TutorialScreen : public ClosableWindow {
 public:
  TutorialScreen(std::vector<std::vector<DemoWindow>> windows, std::function<void()> closed,
                 std::function<void()> escape);

  // Stores what to draw and repaints.
  void draw(const TutorialState& state, const TutorialLayers& layers);
  const TutorialState& state() const { return state_; }
  const TutorialLayers& layers() const { return layers_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  // The pictures at this window's size and pixel ratio, made when either changed.
  const QPixmap& wallpaper();
  const QPixmap& guideCenter();

  std::vector<std::vector<DemoWindow>> windows_;
  std::function<void()> escape_;
  TutorialState state_;
  TutorialLayers layers_;
  QPixmap wallpaper_;
  QPixmap guideCenter_;
};

}  // namespace tilora
