/*
 * Checks the conversions between root-window pixels and Qt's logical coordinates on the two-screen
 * offscreen desktop that ScaledQtApplication sets up with QT_SCALE_FACTOR 2. Points, rectangles
 * and overlay frames are converted in both directions. Each result is compared with numbers worked
 * by hand from the screens' corners.
 */
#include "platform/qt/ScreenPixels.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "platform/qt/OverlayWindow.h"

namespace tilora {
namespace {

// Two screens side by side at a scale of 2: each keeps its top-left corner
// (0,0 and 1440,0) and halves the distances within it.
class ScreenPixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every expectation below assumes both screens exist and the factor of 2 took effect.
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
  }
};

TEST_F(ScreenPixelsTest, PointsKeepTheirScreensCornerAndHalveTheRest) {
  EXPECT_EQ(ScreenPixels::toLogical(Point{100, 50}), QPointF(50, 25));
  // The right screen's corner at 1440 stays fixed and only the 200-pixel offset halves: 1440 + 100
  // = 1540, and y 100 becomes 50.
  EXPECT_EQ(ScreenPixels::toLogical(Point{1440 + 200, 100}), QPointF(1440 + 100, 50));
  EXPECT_EQ(ScreenPixels::screenAt({1440 + 200, 100})->name(), QStringLiteral("right"));
  EXPECT_EQ(ScreenPixels::screenAt({1000, 100})->name(), QStringLiteral("left"));
}

TEST_F(ScreenPixelsTest, RectanglesGoThroughTheScreenOfTheirCentreAndBack) {
  const Rect onTheRight{1440 + 100, 40, 800, 600};
  EXPECT_EQ(ScreenPixels::toLogical(onTheRight), QRect(1440 + 50, 20, 400, 300));
  EXPECT_EQ(ScreenPixels::toRoot(QRect(1440 + 50, 20, 400, 300)), onTheRight);

  const Rect onTheLeft{0, 0, 1440, 860};
  EXPECT_EQ(ScreenPixels::toLogical(onTheLeft), QRect(0, 0, 720, 430));
  EXPECT_EQ(ScreenPixels::toRoot(QRect(0, 0, 720, 430)), onTheLeft);
}

TEST_F(ScreenPixelsTest, OddPixelsRoundOutwards) {
  // The left edge 1 halves to 0.5 and goes down to 0; the right edge 1 + 3 = 4 halves to 2, so the
  // width comes out as 2.
  EXPECT_EQ(ScreenPixels::toLogical(Rect{1, 1, 3, 3}), QRect(0, 0, 2, 2));
}

TEST_F(ScreenPixelsTest, RectanglesInsideAWindowScaleByItsRatio) {
  EXPECT_EQ(ScreenPixels::toWindowLogical({300, 160, 700, 500}, 2.0), QRectF(150, 80, 350, 250));
}

TEST_F(ScreenPixelsTest, AnOverlayCoversTheRootRectangleItIsGiven) {
  OverlayWindow window(false);
  window.setFrameInRootPixels({1440, 0, 1920, 1040});
  // Only the size halves, to 960 × 520; x keeps the right screen's corner at 1440.
  EXPECT_EQ(window.geometry(), QRect(1440, 0, 960, 520));
  window.showNow();
  EXPECT_EQ(window.screen()->name(), QStringLiteral("right"));
  EXPECT_EQ(window.devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace tilora
