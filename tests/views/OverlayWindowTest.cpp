/*
 * Tests OverlayWindow, whose constructor flag sets the same compositing state that setCompositing
 * changes later. The tests cover its focus-free, frameless, stay-on-top flags, and geometry that
 * is set only when the requested frame differs from the last one. They also cover shape holes that
 * apply only without compositing, a material colour that is translucent only with a compositor,
 * and a fade-in that happens only when compositing.
 */
#include "platform/qt/OverlayWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

namespace tilora {
namespace {

TEST(OverlayWindowTest, NeverTakesFocusAndBypassesTheWindowManager) {
  OverlayWindow window(false);
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::X11BypassWindowManagerHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
  EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
  EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);

  // Once shown, the window is visible but never becomes the active window.
  window.showNow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isActiveWindow());
  window.hideNow();
  EXPECT_FALSE(window.isVisible());
}

TEST(OverlayWindowTest, SetsItsGeometryOnlyWhenTheFrameChanged) {
  OverlayWindow window(false);
  window.setFrameInRootPixels({10, 20, 300, 200});
  EXPECT_EQ(window.geometry(), QRect(10, 20, 300, 200));

  // Moved behind its back: the same frame again is not set again.
  window.setGeometry(0, 0, 50, 50);
  window.setFrameInRootPixels({10, 20, 300, 200});
  EXPECT_EQ(window.geometry(), QRect(0, 0, 50, 50));

  // A different width makes a new frame, so the geometry is set again.
  window.setFrameInRootPixels({10, 20, 310, 200});
  EXPECT_EQ(window.geometry(), QRect(10, 20, 310, 200));
}

TEST(OverlayWindowTest, CutsHolesOutOfItsShapeOnlyWithoutACompositor) {
  OverlayWindow window(false);
  window.setFrameInRootPixels({0, 0, 200, 100});
  window.setHoles(QRegion(50, 20, 40, 30));
  EXPECT_FALSE(window.mask().contains(QPoint(60, 30)));
  EXPECT_TRUE(window.mask().contains(QPoint(10, 10)));

  // Compositing clears the mask entirely, and turning it off again brings back the holes set
  // earlier.
  window.setCompositing(true);
  EXPECT_TRUE(window.mask().isEmpty());

  window.setCompositing(false);
  EXPECT_FALSE(window.mask().contains(QPoint(60, 30)));
}

TEST(OverlayWindowTest, TheMaterialIsTranslucentOnlyWithACompositor) {
  OverlayWindow window(true);
  // An opacity of 0.8 gives alpha 204 (0.8 × 255) over a black base, so red is 0.
  EXPECT_EQ(window.materialColor(0.8).alpha(), 204);
  EXPECT_EQ(window.materialColor(0.8).red(), 0);

  window.setCompositing(false);
  // Without a compositor the colour is fully opaque but stays dark, with lightness under 64.
  EXPECT_EQ(window.materialColor(0.8).alpha(), 255);
  EXPECT_LT(window.materialColor(0.8).lightness(), 64);
}

TEST(OverlayWindowTest, FadesInWithACompositorAndAppearsAtOnceWithout) {
  OverlayWindow faded(true);
  faded.showNow();
  // Just after showing, the opacity is still below 1, so the fade is running; without a compositor
  // it is 1 at once.
  EXPECT_LT(faded.windowOpacity(), 1.0);

  OverlayWindow plain(false);
  plain.showNow();
  EXPECT_EQ(plain.windowOpacity(), 1.0);
}

}  // namespace
}  // namespace tilora
