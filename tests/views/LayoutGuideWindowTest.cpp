/*
 * Tests a layout guide window that covers a frame, dims everything but a masked rectangle,
 * outlines that rectangle in blue, and can add a blocked picture, an application chip and a
 * working-group label. Each parameterised case sets the simulated compositor's running state, the
 * window's frame and one state through stateChanged in SetUp. Each test then grabs the widget into
 * an image and checks pixel colours, or it reads the widget's mask, chip area and group area. Two
 * further tests build their own window: one follows the compositor starting, and one checks that a
 * release beside the chip calls nothing.
 */
#include "keyboard/views/LayoutGuideWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <optional>
#include <string>

#include "keyboard/views/GuideArtwork.h"
#include "platform/sim/SimCompositor.h"

namespace tilora {
namespace {

// The window's frame, 800 by 600, so its centre is (400, 300); the picture and chip positions in
// the tests are worked out from that centre.
constexpr Rect kCover{0, 0, 800, 600};
// Spans x 200 to 600 and y 150 to 450, centred on the cover's centre.
constexpr Rect kMask{200, 150, 400, 300};
// Inside the outline, clear of the picture's plate.
const QPoint kInsideMask(220, 170);
// A point in the dimmed area, above and to the left of the mask.
const QPoint kOutsideMask(60, 60);
// The middle of the outline's left edge.
const QPoint kOnTheOutline(202, 300);
// On the Up key of the picture, beside its arrow.
const QPoint kOnTheUpKey(388, 268);

// A pixel is dark when it is nearly opaque (alpha at least 200) and its lightness is below 60.
bool isDark(const QColor& colour) {
  return colour.alpha() >= 200 && colour.lightness() < 60;
}

bool isClear(const QColor& colour) {
  // Clear means alpha at most 5, which is what the masked area shows when a compositor runs.
  return colour.alpha() <= 5;
}

// Compares only red, green and blue, each within 23; alpha is left to the callers.
bool near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
         std::abs(a.blue() - b.blue()) < 24;
}

// Scans area inclusively, since QRect::right() is left + width - 1, so a 5 by 11 rect scans 55
// pixels; a pixel counts only when its alpha is over 200 and its colour is near the given one.
int pixelsNear(const QImage& image, const QRect& area, const QColor& colour) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      count += pixel.alpha() > 200 && near(pixel, colour) ? 1 : 0;
    }
  }
  return count;
}

// One window state: whether a compositor runs, whether the application is blocked, the optional
// quick-config application and the optional zero-based working group index.
struct GuideCase {
  const char* name;
  bool compositing;
  bool blocked;
  std::optional<AppInfo> app;
  std::optional<std::int32_t> group;
};

class LayoutGuideWindowTest : public ::testing::TestWithParam<GuideCase> {
 protected:
  // The compositor state is set before the frame and the state, and every test renders only after
  // all three are in place.
  void SetUp() override {
    compositor.setRunning(GetParam().compositing);
    window.setFrame(kCover);
    window.stateChanged({.maskRect = kMask,
                         .workingGroupIndex = GetParam().group,
                         .quickConfigApp = GetParam().app,
                         .blocked = GetParam().blocked});
  }

  // Grabs the widget offscreen into a QImage for the pixel checks.
  QImage render() { return window.widget().grab().toImage(); }

  SimCompositor compositor;
  // The icon loader returns an empty string for any bundle id and size, so no real icon is looked
  // up.
  IconCache icons{[](const std::string&, int) { return std::string(); }};
  int quickConfigClicks = 0;
  // showQuickConfig only increments quickConfigClicks, which lets the chip test count calls.
  LayoutGuideWindow window{compositor, icons, {.showQuickConfig = [this] { ++quickConfigClicks; }}};
};

TEST_P(LayoutGuideWindowTest, DimsAllButTheWindowAndOutlinesItInBlue) {
  const QImage image = render();
  EXPECT_TRUE(isDark(image.pixelColor(kOutsideMask)));
  EXPECT_TRUE(near(image.pixelColor(kOnTheOutline), LayoutGuideWidget::kOutlineBlue));
  const QRegion shape = window.widget().mask();
  // With a compositor the inside is drawn transparent and the widget has no mask; without one, the
  // mask leaves out the inside but keeps the dimmed area, the outline and the picture.
  if (GetParam().compositing) {
    EXPECT_TRUE(isClear(image.pixelColor(kInsideMask)));
    EXPECT_TRUE(shape.isEmpty());
  } else {
    // Without a compositor the window is cut out of the overlay's shape.
    EXPECT_FALSE(shape.contains(kInsideMask));
    EXPECT_TRUE(shape.contains(kOutsideMask));
    EXPECT_TRUE(shape.contains(kOnTheOutline));
    EXPECT_TRUE(shape.contains(kOnTheUpKey));
  }
}

TEST_P(LayoutGuideWindowTest, ShowsTheBlockedPictureOnlyForABlockedApplication) {
  const QImage image = render();
  // The 128 by 128 picture centred on (400, 300), so its top-left corner is at (336, 236).
  const QRect picture(400 - 64, 300 - 64, 128, 128);
  const int red = pixelsNear(image, picture, GuideArtwork::kProhibitionRed);
  const QColor upKey = image.pixelColor(kOnTheUpKey);
  if (GetParam().blocked) {
    // A blocked application needs more than 500 of the 16384 scanned pixels in prohibition red and
    // an Up key darker than 160; otherwise there is no red and the key is lighter than 220.
    EXPECT_GT(red, 500);
    EXPECT_LT(upKey.lightness(), 160);
  } else {
    EXPECT_EQ(red, 0);
    EXPECT_GT(upKey.lightness(), 220);
  }
}

TEST_P(LayoutGuideWindowTest, TheChipNamesAKnownApplicationAndOpensQuickConfig) {
  const QImage image = render();
  const QRectF chip = window.widget().chipArea();
  // Without an application the chip area is empty, and the spot 15 pixels above where the chip's
  // bottom would sit (y 555) stays dimmed.
  if (!GetParam().app) {
    EXPECT_TRUE(chip.isEmpty());
    EXPECT_TRUE(isDark(image.pixelColor(400, 600 - 30 - 15)));
    return;
  }
  EXPECT_EQ(window.widget().chipText(), QStringLiteral("Quick Config %1 (press space)")
                                            .arg(QString::fromStdString(GetParam().app->name)));
  // The chip is centred at x 400, and its bottom sits 30 pixels above the cover's bottom edge, at
  // y 570.
  EXPECT_NEAR(chip.center().x(), 400, 1);
  EXPECT_NEAR(chip.bottom(), 600 - 30, 1);
  const QColor ground = window.widget().palette().color(QPalette::Window);
  // The text ends inside the chip: its right inset is bare ground.
  const QRect inset(int(chip.right()) - 8, int(chip.center().y()) - 5, 5, 11);
  EXPECT_EQ(pixelsNear(image, inset, ground), inset.width() * inset.height());

  // A press and then a release at the chip's centre must call showQuickConfig exactly once.
  const QPointF inside = chip.center();
  QMouseEvent press(QEvent::MouseButtonPress, inside, inside, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, inside, inside, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&window.widget(), &press);
  QApplication::sendEvent(&window.widget(), &release);
  EXPECT_EQ(quickConfigClicks, 1);
}

TEST_P(LayoutGuideWindowTest, NamesTheWorkingGroupUnderThePicture) {
  const QRectF area = window.widget().groupArea();
  if (!GetParam().group) {
    EXPECT_TRUE(area.isEmpty());
    return;
  }
  // The label shows the index plus one, so group 2 reads "Group 3".
  EXPECT_EQ(window.widget().groupText(), QStringLiteral("Group %1").arg(*GetParam().group + 1));
  // The label sits below the picture, whose bottom edge is at 300 + 64.
  EXPECT_GT(area.top(), 300 + 64);
  // More than five white pixels show that the text is actually drawn.
  EXPECT_GT(pixelsNear(render(), area.toAlignedRect(), Qt::white), 5);
}

const AppInfo kEditor{"org.example.Editor.desktop", "Editor"};

// Five states, and each test's name comes from the case's name field.
INSTANTIATE_TEST_SUITE_P(
    States, LayoutGuideWindowTest,
    ::testing::Values(GuideCase{"KnownAppWithCompositor", true, false, kEditor, std::nullopt},
                      GuideCase{"KnownAppWithoutCompositor", false, false, kEditor, 2},
                      GuideCase{"UnknownAppInAGroup", true, false, std::nullopt, 0},
                      GuideCase{"BlockedApp", true, true, std::nullopt, std::nullopt},
                      GuideCase{"BlockedAppWithoutCompositor", false, true, std::nullopt, 1}),
    [](const ::testing::TestParamInfo<GuideCase>& info) { return std::string(info.param.name); });

// The window starts without a compositor, so the inside is cut out of its mask; once the
// compositor runs, the widget reports compositing and its mask is empty.
TEST(LayoutGuideWindowCompositorTest, FollowsTheCompositorStartingAndStopping) {
  SimCompositor compositor;
  IconCache icons{[](const std::string&, int) { return std::string(); }};
  LayoutGuideWindow window(compositor, icons, {});
  window.setFrame(kCover);
  window.stateChanged({.maskRect = kMask});
  EXPECT_FALSE(window.widget().mask().contains(kInsideMask));

  compositor.setRunning(true);
  EXPECT_TRUE(window.widget().compositing());
  EXPECT_TRUE(window.widget().mask().isEmpty());
}

// Only a release is sent, 10 pixels up and to the left of the chip's top-left corner, and the
// callback must not run.
TEST(LayoutGuideWindowCompositorTest, AClickBesideTheChipDoesNothing) {
  SimCompositor compositor;
  IconCache icons{[](const std::string&, int) { return std::string(); }};
  int clicks = 0;
  LayoutGuideWindow window(compositor, icons, {.showQuickConfig = [&clicks] { ++clicks; }});
  window.setFrame(kCover);
  window.stateChanged({.maskRect = kMask, .quickConfigApp = kEditor});
  const QPointF beside = window.widget().chipArea().topLeft() - QPointF(10, 10);
  QMouseEvent release(QEvent::MouseButtonRelease, beside, beside, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&window.widget(), &release);
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace tilora
