/*
 * Sets up the overlay window. The constructor fixes its flags and creates the native window. Frame
 * changes go through ScreenPixels to logical geometry. showNow fades in through the windowOpacity
 * animation only with a compositor and only from hidden. The window mask is recomputed whenever
 * compositing, the holes or the size change.
 */
#include "platform/qt/OverlayWindow.h"

#include <algorithm>
#include <cmath>

#include "platform/qt/ScreenPixels.h"

namespace tilora {

namespace {

constexpr Qt::WindowFlags kOverlayFlags = Qt::Tool | Qt::FramelessWindowHint |
                                          Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                                          Qt::X11BypassWindowManagerHint;

// The grey that black at `opacity` gives over a mid-grey desktop.
int opaqueGrey(double opacity) {
  // Opacity 0 gives 128, 0.5 gives 64, 1 gives 0; out-of-range values are clamped first.
  return static_cast<int>(std::lround(128.0 * (1.0 - std::clamp(opacity, 0.0, 1.0))));
}

}  // namespace

OverlayWindow::OverlayWindow(bool compositing)
    : QWidget(nullptr, kOverlayFlags), compositing_(compositing), fade_(this, "windowOpacity") {
  // An ARGB window whatever the compositor: one that starts later finds the
  // window translucent already, and without one the fill is painted opaque.
  setAttribute(Qt::WA_TranslucentBackground);
  setAttribute(Qt::WA_ShowWithoutActivating);
  setFocusPolicy(Qt::NoFocus);
  fade_.setDuration(kFadeMilliseconds);
  fade_.setStartValue(0.0);
  fade_.setEndValue(1.0);
  // Makes the native window now, so showNow and hideNow only map and unmap it.
  create();
}

void OverlayWindow::setFrameInRootPixels(Rect frame) {
  if (frame_ == frame) return;
  frame_ = frame;
  setGeometry(ScreenPixels::toLogical(frame));
}

void OverlayWindow::showNow() {
  // Stopped first, so a fade still running cannot keep changing opacity after this call.
  fade_.stop();
  // A window already visible is set straight to full opacity rather than dropped to 0 and faded
  // again.
  if (compositing_ && !isVisible()) {
    setWindowOpacity(0.0);
    show();
    fade_.start();
  } else {
    setWindowOpacity(1.0);
    show();
  }
  raise();
}

void OverlayWindow::hideNow() {
  fade_.stop();
  hide();
}

void OverlayWindow::setCompositing(bool compositing) {
  if (compositing == compositing_) return;
  compositing_ = compositing;
  applyShape();
  update();
}

void OverlayWindow::setHoles(const QRegion& holes) {
  if (holes == holes_) return;
  holes_ = holes;
  applyShape();
}

QColor OverlayWindow::materialColor(double opacity) const {
  if (compositing_) return QColor::fromRgbF(0, 0, 0, static_cast<float>(opacity));
  const int grey = opaqueGrey(opacity);
  return QColor(grey, grey, grey);
}

void OverlayWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The mask is built from rect(), so it must follow every resize.
  applyShape();
}

void OverlayWindow::applyShape() {
  // With a compositor the holes are left unpainted instead, so any mask is cleared.
  if (compositing_ || holes_.isEmpty()) {
    clearMask();
  } else {
    setMask(QRegion(rect()).subtracted(holes_));
  }
}

}  // namespace tilora
