#include "app/views/TutorialScreen.h"

#include <QKeyEvent>
#include <QPainter>
#include <utility>

#include "app/tutorial/TutorialView.h"
#include "app/views/TutorialArtwork.h"
#include "app/views/TutorialPainter.h"
#include "keyboard/views/GuideArtwork.h"

namespace tilora {

TutorialScreen::TutorialScreen(std::vector<std::vector<DemoWindow>> windows,
                               std::function<void()> closed, std::function<void()> escape)
    : ClosableWindow(std::move(closed)), windows_(std::move(windows)), escape_(std::move(escape)) {
  // Left unmanaged, exactly over the main screen's visible frame: window
  // managers size a new window as large as the work area as they see fit
  // (Openbox shrinks it to its minimum). Activating it still gives it the
  // focus, for Esc and the welcome screen's recorder.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                 Qt::X11BypassWindowManagerHint);
  setWindowTitle(QString::fromUtf8(TutorialView::kTitle));
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
}

void TutorialScreen::draw(const TutorialState& state, const TutorialLayers& layers) {
  state_ = state;
  layers_ = layers;
  update();
}

void TutorialScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  TutorialPainter(painter, QSizeF(size()), {.wallpaper = wallpaper(), .guideCenter = guideCenter()})
      .paint(state_, layers_, windows_);
}

void TutorialScreen::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    ClosableWindow::keyPressEvent(event);
    return;
  }
  event->accept();
  // A copy: the owner may destroy this window's view.
  if (auto escape = escape_) escape();
}

const QPixmap& TutorialScreen::wallpaper() {
  const qreal ratio = devicePixelRatioF();
  if (wallpaper_.deviceIndependentSize() != QSizeF(size()) ||
      wallpaper_.devicePixelRatio() != ratio) {
    wallpaper_ = TutorialArtwork::wallpaper(size(), ratio);
  }
  return wallpaper_;
}

const QPixmap& TutorialScreen::guideCenter() {
  const qreal ratio = devicePixelRatioF();
  if (guideCenter_.isNull() || guideCenter_.devicePixelRatio() != ratio) {
    guideCenter_ = GuideArtwork::picture(false, ratio);
  }
  return guideCenter_;
}

}  // namespace tilora
