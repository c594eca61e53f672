#include "keyboard/layoutmode/LayoutGuideManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "arch/TestScheduler.h"
#include "keyboard/shortcuts/LayoutModeDoubles.h"

namespace tilora {
namespace {

using testing::GuideWindowLog;
using testing::RecordingGuideView;

class LayoutGuideManagerTest : public ::testing::Test {
 protected:
  const GuideWindowLog& window(std::size_t i) const { return *windows.at(i); }

  TestScheduler scheduler;
  std::vector<std::shared_ptr<GuideWindowLog>> windows;
  LayoutGuideManager guide{[this] {
                             windows.push_back(std::make_shared<GuideWindowLog>());
                             return std::make_unique<RecordingGuideView>(windows.back());
                           },
                           scheduler};
};

TEST_F(LayoutGuideManagerTest, ShowPutsTheWindowOverTheCoverAndOutlinesTheMask) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(window(0).frame, (Rect{0, 40, 1920, 1040}));
  EXPECT_EQ(window(0).maskRect, (Rect{300, 160, 700, 500}));
  EXPECT_EQ(window(0).timesBroughtToFront, 1);
  EXPECT_EQ(guide.state().maskRect, (Rect{300, 160, 700, 500}));
}

TEST_F(LayoutGuideManagerTest, ShowWithoutRectanglesKeepsFrameAndMask) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  guide.show(std::nullopt, std::nullopt);
  EXPECT_EQ(window(0).frame, (Rect{0, 40, 1920, 1040}));
  EXPECT_EQ(window(0).maskRect, (Rect{300, 160, 700, 500}));
  EXPECT_EQ(window(0).timesBroughtToFront, 2);
}

TEST_F(LayoutGuideManagerTest, ShowWithoutAWindowStillTakesTheMask) {
  guide.show(Rect{0, 40, 1920, 1040}, Rect{10, 10, 100, 100});
  EXPECT_FALSE(guide.hasWindow());
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(guide.state().maskRect, (Rect{10, 10, 100, 100}));
}

TEST_F(LayoutGuideManagerTest, ShowingAgainAfterHidingOutlinesTheNewRectangleInAFreshWindow) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  guide.hide();
  EXPECT_FALSE(guide.hasWindow());
  EXPECT_TRUE(window(0).closed);
  EXPECT_EQ(guide.state().maskRect, Rect{});

  guide.createWindow();
  guide.show(Rect{1920, 0, 1280, 1024}, Rect{0, 0, 640, 1024});
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_FALSE(window(1).closed);
  EXPECT_EQ(window(1).frame, (Rect{1920, 0, 1280, 1024}));
  EXPECT_EQ(window(1).maskRect, (Rect{0, 0, 640, 1024}));
}

TEST_F(LayoutGuideManagerTest, RecordsTheWorkingGroupOfTheFrontmostWindow) {
  GuideGroupLink& link = guide;
  link.updateWorkingGroupIndex(2);
  EXPECT_EQ(guide.state().workingGroupIndex, 2);
  guide.createWindow();
  link.updateWorkingGroupIndex(std::nullopt);
  EXPECT_EQ(guide.state().workingGroupIndex, std::nullopt);
  EXPECT_EQ(window(0).workingGroupIndex, std::nullopt);
}

}  // namespace
}  // namespace tilora
