/*
 * Checks how LayoutGuideManager drives its guide window. A factory in the fixture creates a
 * RecordingGuideView whose shared log records frame, mask, times brought to front, visibility,
 * group index, application chip and blocked state. The Links supply the frontmost window, a
 * catalogue lookup that knows only the editor, a blocked list, and a quick-config hook. Tests
 * cover showing with and without rectangles or a window, hiding and reshowing, and working-group
 * updates through GuideGroupLink. They also cover naming the frontmost application, asking the
 * catalogue only on application changes, and opening quick config from the chip.
 */
#include "keyboard/layoutmode/LayoutGuideManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "keyboard/shortcuts/LayoutModeDoubles.h"
#include "platform/sim/SimDesktop.h"

namespace tilora {
namespace {

using testing::GuideWindowLog;
using testing::RecordingGuideView;

constexpr const char* kEditor = "org.example.Editor.desktop";
constexpr const char* kBlocked = "org.example.Overlay.desktop";

class LayoutGuideManagerTest : public ::testing::Test {
 protected:
  // at() throws for a window that was never created, so a test fails loudly instead of reading
  // past the end.
  const GuideWindowLog& window(std::size_t i) const { return *windows.at(i); }

  // Opens a 400 by 300 window in a newly launched application and makes it the one links() reports
  // as frontmost.
  WindowRef front(const char* bundleId, const std::string& title) {
    frontmost = desktop.openWindow(desktop.launchApplication(bundleId), title, {0, 0, 400, 300});
    return frontmost;
  }

  LayoutGuideManager::Links links() {
    // Each link reads fixture members through this, so the manager sees later changes to frontmost
    // without being told of them.
    return {.frontmostWindow = [this] { return frontmost; },
            .lookUpApp = [this](const std::string& bundleId) -> std::optional<AppInfo> {
              // Every lookup is recorded so a test can count how often the catalogue is asked.
              lookUps.push_back(bundleId);
              if (bundleId == kEditor) return AppInfo{kEditor, "Editor"};
              return std::nullopt;
            },
            .blockedBundleIds = {kBlocked},
            .showQuickConfig = [this](WindowRef w) { quickConfigFor.push_back(std::move(w)); }};
  }

  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  WindowRef frontmost;
  std::vector<std::string> lookUps;
  std::vector<WindowRef> quickConfigFor;
  std::vector<std::shared_ptr<GuideWindowLog>> windows;
  LayoutGuideManager guide{[this](LayoutGuideView::Intents intents) {
                             // The log is shared between fixture and view, so tests can read it
                             // while the manager owns the view.
                             windows.push_back(std::make_shared<GuideWindowLog>());
                             return std::make_unique<RecordingGuideView>(windows.back(),
                                                                         std::move(intents));
                           },
                           scheduler, links()};
};

TEST_F(LayoutGuideManagerTest, ShowPutsTheWindowOverTheCoverAndOutlinesTheMask) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(window(0).frame, (Rect{0, 40, 1920, 1040}));
  EXPECT_EQ(window(0).maskRect, (Rect{300, 160, 700, 500}));
  EXPECT_EQ(window(0).timesBroughtToFront, 1);
  // The manager keeps the mask in its own state as well as passing it to the window.
  EXPECT_EQ(guide.state().maskRect, (Rect{300, 160, 700, 500}));
}

TEST_F(LayoutGuideManagerTest, ShowWithoutRectanglesKeepsFrameAndMask) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  // Empty arguments keep the frame and mask, yet the window is still brought to front a second
  // time.
  guide.show(std::nullopt, std::nullopt);
  EXPECT_EQ(window(0).frame, (Rect{0, 40, 1920, 1040}));
  EXPECT_EQ(window(0).maskRect, (Rect{300, 160, 700, 500}));
  EXPECT_EQ(window(0).timesBroughtToFront, 2);
}

TEST_F(LayoutGuideManagerTest, ShowWithoutAWindowStillTakesTheMask) {
  // No createWindow came first, so show only records the mask.
  guide.show(Rect{0, 40, 1920, 1040}, Rect{10, 10, 100, 100});
  EXPECT_FALSE(guide.hasWindow());
  EXPECT_TRUE(windows.empty());
  EXPECT_EQ(guide.state().maskRect, (Rect{10, 10, 100, 100}));
}

TEST_F(LayoutGuideManagerTest, TheWindowIsMadeOnceAndShownAgainAfterHidingAtTheNewRectangle) {
  guide.createWindow();
  guide.show(Rect{0, 40, 1920, 1040}, Rect{300, 160, 700, 500});
  guide.hide();
  EXPECT_TRUE(guide.hasWindow());
  EXPECT_FALSE(window(0).shown);
  // Hiding clears the stored mask to an empty rectangle but keeps the window.
  EXPECT_EQ(guide.state().maskRect, Rect{});

  // A second createWindow reuses the existing window; the factory is not called again.
  guide.createWindow();
  guide.show(Rect{1920, 0, 1280, 1024}, Rect{0, 0, 640, 1024});
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(window(0).shown);
  EXPECT_EQ(window(0).frame, (Rect{1920, 0, 1280, 1024}));
  EXPECT_EQ(window(0).maskRect, (Rect{0, 0, 640, 1024}));
}

TEST_F(LayoutGuideManagerTest, RecordsTheWorkingGroupOfTheFrontmostWindow) {
  // The index update goes through the GuideGroupLink base, as a group source would call it.
  GuideGroupLink& link = guide;
  link.updateWorkingGroupIndex(2);
  EXPECT_EQ(guide.state().workingGroupIndex, 2);
  guide.createWindow();
  // A window created after the update receives the index already stored.
  EXPECT_EQ(window(0).workingGroupIndex, 2);
  link.updateWorkingGroupIndex(std::nullopt);
  EXPECT_EQ(guide.state().workingGroupIndex, std::nullopt);
  EXPECT_EQ(window(0).workingGroupIndex, std::nullopt);
}

// The chip names the front-most application only when the catalogue knows
// it; the blocked picture is for the blocked applications only.
TEST_F(LayoutGuideManagerTest, NamesTheFrontmostApplicationWhileHidden) {
  guide.createWindow();
  GuideGroupLink& link = guide;

  link.frontmostWindowChanged(front(kEditor, "notes"));
  EXPECT_EQ(window(0).quickConfigApp, (AppInfo{kEditor, "Editor"}));
  EXPECT_FALSE(window(0).blocked);
  // Naming the application does not show a hidden window.
  EXPECT_FALSE(window(0).shown);

  link.frontmostWindowChanged(front("org.example.Unknown.desktop", "x"));
  EXPECT_EQ(window(0).quickConfigApp, std::nullopt);
  EXPECT_FALSE(window(0).blocked);

  link.frontmostWindowChanged(front(kBlocked, "popup"));
  EXPECT_EQ(window(0).quickConfigApp, std::nullopt);
  EXPECT_TRUE(window(0).blocked);

  // nullptr means no frontmost window, so both the chip and the blocked picture clear.
  link.frontmostWindowChanged(nullptr);
  EXPECT_EQ(window(0).quickConfigApp, std::nullopt);
  EXPECT_FALSE(window(0).blocked);
}

TEST_F(LayoutGuideManagerTest, AsksTheCatalogueOnlyWhenTheApplicationChanges) {
  guide.createWindow();
  guide.frontmostWindowChanged(front(kEditor, "one"));
  guide.show(Rect{0, 0, 800, 600}, Rect{0, 0, 400, 300});
  guide.frontmostWindowChanged(front(kEditor, "two"));
  guide.show(Rect{0, 0, 800, 600}, Rect{0, 0, 400, 300});
  // Two windows of one application lead to one lookup; the second change and both shows reuse the
  // answer.
  EXPECT_EQ(lookUps, (std::vector<std::string>{kEditor}));
}

TEST_F(LayoutGuideManagerTest, ShowingNamesTheWindowTheLayoutStoreHasInFront) {
  guide.createWindow();
  // This only changes the fixture's frontmost window without telling the manager; show must read
  // the frontmost window itself.
  front(kBlocked, "popup");
  guide.show(Rect{0, 0, 800, 600}, Rect{0, 0, 400, 300});
  EXPECT_TRUE(window(0).blocked);
}

TEST_F(LayoutGuideManagerTest, AClickOnTheChipOpensQuickConfigForTheFrontmostWindow) {
  guide.createWindow();
  const WindowRef editor = front(kEditor, "notes");
  guide.show(Rect{0, 0, 800, 600}, Rect{0, 0, 400, 300});
  // The chip intent hands the current frontmost window to the quick-config hook.
  window(0).intents.showQuickConfig();
  EXPECT_EQ(quickConfigFor, (std::vector<WindowRef>{editor}));
}

}  // namespace
}  // namespace tilora
