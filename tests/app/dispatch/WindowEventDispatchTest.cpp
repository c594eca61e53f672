/*
 * Tests how WindowEventDispatch passes window events from a simulated desktop on to the layout
 * store, the working-group store and the guide. RecordingLinks and the layout action sink write to
 * one shared log, so each test can check both what was forwarded and in what order. The
 * TestScheduler drives time: runUntilIdle runs queued work, and advance moves the clock to fire
 * delayed steps such as the one-second reannouncement after a launch, the frontmost debounce and
 * the two-second reannouncement after a screen change. Most tests call start() to begin
 * observation and then clear the log, so only later events are checked.
 */
#include "app/WindowEventDispatch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"

namespace tilora {
namespace {

// Records what reaches the working-group store and the guide, in one log
// shared with the layout store's actions so that their order shows.
class RecordingLinks : public WorkingGroupLink, public GuideGroupLink {
 public:
  // Keeps a reference to the fixture's log, which must outlive this object.
  explicit RecordingLinks(std::vector<std::string>& log) : log_(log) {}

  void windowCreated(const WindowRef& w) override { log_.push_back("group created " + w->title()); }
  // Uses at() on titles, so every destroyed window must first have been opened through the
  // fixture's open(), which records its title.
  void windowDestory(const Uuid& id) override {
    log_.push_back("group destroyed " + titles.at(id));
  }
  void windowTitleChanged(const WindowRef& w) override {
    log_.push_back("group retitled " + w->title());
  }
  void resortWorkingGroupWindows() override { log_.push_back("group resort"); }
  // Windows not listed in groups have no group, which the guide logs as "group none".
  std::optional<std::int32_t> groupIndexOf(const Uuid& id) const override {
    auto found = groups.find(id);
    if (found == groups.end()) return std::nullopt;
    return found->second;
  }
  void updateWorkingGroupIndex(std::optional<std::int32_t> group) override {
    // Logs the guide's group index, or "none" when the window has no group.
    log_.push_back("guide group " + (group ? std::to_string(*group) : std::string("none")));
  }
  void frontmostWindowChanged(const WindowRef& window) override {
    log_.push_back("guide front " + window->title());
  }

  std::map<Uuid, std::int32_t> groups;
  std::map<Uuid, std::string> titles;

 private:
  std::vector<std::string>& log_;
};

// Gives each layout action one log line; the automatic flag separates windows that showed up by
// themselves from the user's layout-all request.
std::string describe(const LayoutManagerAction& action) {
  if (auto* a = std::get_if<LayoutAction::WindowCreated>(&action)) {
    return std::string(a->automatic ? "layout created " : "layout created on request ") +
           a->window->title();
  }
  if (auto* a = std::get_if<LayoutAction::WindowDestroyed>(&action))
    return "layout destroyed " + a->window->title();
  if (auto* a = std::get_if<LayoutAction::WindowFrameChanged>(&action))
    return "layout moved " + a->window->title();
  if (auto* a = std::get_if<LayoutAction::WindowTitleChanged>(&action))
    return "layout retitled " + a->window->title();
  if (auto* a = std::get_if<LayoutAction::FrontmostWindowChanged>(&action))
    return "layout frontmost " + a->window->title();
  if (std::holds_alternative<LayoutAction::ReloadAll>(action)) return "layout reload";
  // Any other action kind still logs something, so it shows up as an unexpected entry.
  return "layout other";
}

class WindowEventDispatchTest : public ::testing::Test {
 protected:
  // One 1440 × 900 screen; tests that need more add screens themselves.
  WindowEventDispatchTest() { desktop.addScreen({.frame = {0, 0, 1440, 900}, .displayNumber = 1}); }

  void start() {
    dispatch.startWindowObservation();
    scheduler.runUntilIdle();
    // Clears what starting announced, so tests see only later events.
    log.clear();
  }

  SimDesktop::WindowPtr open(const SimDesktop::ApplicationPtr& app, const std::string& title) {
    // Every window opens at the same frame; its title is recorded for the destroy log.
    auto window = desktop.openWindow(app, title, {100, 100, 400, 300});
    links.titles[window->identity()] = title;
    return window;
  }

  TestScheduler scheduler;
  SimDesktop desktop{scheduler};
  Desktop services{desktop.screenServices(), desktop.frames(), scheduler, nullptr};
  std::vector<std::string> log;
  RecordingLinks links{log};
  int relaunches = 0;
  // Layout actions go through the lambda to the log; links serves as both the working-group link
  // and the guide link, and the last callback counts relaunches.
  WindowEventDispatch dispatch{
      services,
      desktop.trust(),
      desktop.observation(),
      {[this](LayoutManagerAction a) { log.push_back(describe(a)); }, links, links},
      [this] { ++relaunches; }};
};

TEST_F(WindowEventDispatchTest, WithoutTrustRepeatsTheLaunchStepsAndObservesNothing) {
  desktop.trust().setTrusted(false);
  dispatch.startWindowObservation();
  scheduler.runUntilIdle();
  // Without trust the launch steps run again once, and no observation is ever set.
  EXPECT_EQ(relaunches, 1);
  EXPECT_EQ(services.observation, nullptr);
}

TEST_F(WindowEventDispatchTest, FailedObservationLeavesTheProgramWithoutWindowEvents) {
  desktop.observation().failInitialization("no window manager");
  dispatch.startWindowObservation();
  scheduler.runUntilIdle();
  // The window opened after the failure must produce no log entry at all.
  desktop.openWindow(desktop.launchApplication("org.example.A"), "a", {0, 0, 100, 100});
  scheduler.runUntilIdle();
  EXPECT_EQ(services.observation, nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowEventDispatchTest, StartAnnouncesKnownWindowsThenTheFrontmostWindow) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto first = open(app, "one");
  auto second = open(app, "two");
  desktop.focus(second);
  // The front window belongs to group 4, so the guide is expected to log that index last.
  links.groups[second->identity()] = 4;
  scheduler.runUntilIdle();

  dispatch.startWindowObservation();
  scheduler.runUntilIdle();
  // Each known window goes to the layout store first, then the group store; the frontmost window
  // is announced after all of them, first to the layout store, then to the guide as the front
  // window and then its group.
  EXPECT_EQ(log,
            (std::vector<std::string>{"layout created one", "group created one",
                                      "layout created two", "group created two",
                                      "layout frontmost two", "guide front two", "guide group 4"}));
  EXPECT_TRUE(dispatch.hasSeen(first->identity()));
}

TEST_F(WindowEventDispatchTest, ForwardsEveryWindowEventLayoutStoreFirst) {
  start();
  auto app = desktop.launchApplication("org.example.Editor");
  // Launching alone may log something, so the log is cleared before the window events.
  scheduler.runUntilIdle();
  log.clear();
  // Each event carries the window as it is when the event is handled, so the
  // steps run one at a time.
  auto window = open(app, "draft");
  scheduler.runUntilIdle();
  desktop.moveWindow(window, {10, 10, 400, 300});
  scheduler.runUntilIdle();
  desktop.setTitle(window, "final");
  // The new title is recorded before the events run, so the destroy line later reads "final".
  links.titles[window->identity()] = "final";
  scheduler.runUntilIdle();
  desktop.closeWindow(window);
  scheduler.runUntilIdle();
  // Moves reach only the layout store, while titles and closing reach both stores.
  EXPECT_EQ(log, (std::vector<std::string>{"layout created draft", "group created draft",
                                           "layout moved draft", "layout retitled final",
                                           "group retitled final", "layout destroyed final",
                                           "group destroyed final"}));
}

TEST_F(WindowEventDispatchTest, ProgramsOwnMovesAreForwardedLikeTheUsers) {
  auto app = desktop.launchApplication("org.example.Editor");
  auto window = open(app, "w");
  start();
  // A frame set through the program's own frames service is reported just like a move made by the
  // user.
  desktop.frames().setFrame(*window, {50, 60, 400, 300});
  scheduler.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"layout moved w"}));
}

TEST_F(WindowEventDispatchTest, LaunchAnnouncesTheApplicationsWindowsOneSecondLater) {
  start();
  auto app = desktop.launchApplication("org.example.Mail");
  auto inbox = open(app, "Inbox");
  auto draft = open(app, "Draft");
  scheduler.runUntilIdle();
  EXPECT_EQ(log, (std::vector<std::string>{"layout created Inbox", "group created Inbox",
                                           "layout created Draft", "group created Draft"}));
  log.clear();
  // Just before one second nothing is announced again; at exactly one second the launched
  // application's windows are announced a second time, in the same order.
  scheduler.advance(0.99);
  EXPECT_TRUE(log.empty());
  scheduler.advance(0.01);
  EXPECT_EQ(log, (std::vector<std::string>{"layout created Inbox", "group created Inbox",
                                           "layout created Draft", "group created Draft"}));
}

TEST_F(WindowEventDispatchTest, QuittingReportsEachWindowDestroyedToBothStores) {
  auto app = desktop.launchApplication("org.example.Mail");
  open(app, "Inbox");
  open(app, "Draft");
  start();
  // Lets the one-second launch reannouncement pass before the log is cleared.
  scheduler.advance(1.0);
  log.clear();

  desktop.terminate(app);
  scheduler.runUntilIdle();
  // The windows' own destruction, then the application's termination.
  EXPECT_EQ(log, (std::vector<std::string>{"layout destroyed Inbox", "group destroyed Inbox",
                                           "layout destroyed Draft", "group destroyed Draft",
                                           "layout destroyed Inbox", "group destroyed Inbox",
                                           "layout destroyed Draft", "group destroyed Draft"}));
}

TEST_F(WindowEventDispatchTest, TwoFrontmostChangesWithinTheDebounceMoveOnlyTheSecond) {
  auto app = desktop.launchApplication("org.example.A");
  auto other = desktop.launchApplication("org.example.B");
  auto a = open(app, "a");
  auto b = open(other, "b");
  start();

  desktop.focus(a);
  scheduler.runUntilIdle();
  // The second focus comes 0.05 after the first, inside the debounce, and 0.2 later lets it
  // settle.
  scheduler.advance(0.05);
  desktop.focus(b);
  scheduler.runUntilIdle();
  scheduler.advance(0.2);

  // Frontmost lines may repeat, so the checks compare counts rather than exact order.
  auto count = [&](const std::string& line) { return std::count(log.begin(), log.end(), line); };
  EXPECT_GE(count("layout frontmost a"), 1);
  EXPECT_GE(count("layout frontmost b"), 1);
  // Neither window has a group, so every frontmost change gives a "group none" line to the guide.
  EXPECT_EQ(count("guide group none"), count("layout frontmost a") + count("layout frontmost b"));
  EXPECT_EQ(count("guide front a"), count("layout frontmost a"));
  EXPECT_EQ(count("guide front b"), count("layout frontmost b"));
  // The resort runs once for both changes, and only b enters the recent list, since a's change was
  // debounced away.
  EXPECT_EQ(count("group resort"), 1);
  EXPECT_EQ(dispatch.recentWindowIds(), (std::vector<Uuid>{b->identity()}));
  EXPECT_EQ(dispatch.lastFrontmostWindowId(), b->identity());
}

TEST_F(WindowEventDispatchTest, RecentWindowsKeepEachIdentityOnceMostRecentFirst) {
  auto a = open(desktop.launchApplication("org.example.A"), "a");
  auto b = open(desktop.launchApplication("org.example.B"), "b");
  start();
  // Focusing a, b, then a again with 0.1 between each, a gap long enough that each focus counts,
  // unlike the 0.05 gap above.
  for (const auto& window : {a, b, a}) {
    desktop.focus(window);
    scheduler.runUntilIdle();
    scheduler.advance(0.1);
  }
  // a is kept once, at the front, ahead of b.
  EXPECT_EQ(dispatch.recentWindowIds(), (std::vector<Uuid>{a->identity(), b->identity()}));
}

TEST_F(WindowEventDispatchTest, UnseenWindowsOnAnotherSpaceAreAnnouncedOnce) {
  start();
  auto app = desktop.launchApplication("org.example.A");
  // Lets the launch reannouncement pass, so only the space switch can announce the window.
  scheduler.advance(1.0);
  auto away = desktop.openWindow(app, "away", {0, 0, 100, 100}, {.space = 2});
  scheduler.runUntilIdle();
  log.clear();

  desktop.switchSpace(2);
  scheduler.runUntilIdle();
  // A window opened on another space is announced when that space is first shown.
  EXPECT_EQ(log, (std::vector<std::string>{"layout created away", "group created away"}));
  log.clear();
  desktop.switchSpace(1);
  // Switching away and back again announces nothing, since the window was already seen.
  desktop.switchSpace(2);
  scheduler.runUntilIdle();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(dispatch.hasSeen(away->identity()));
}

TEST_F(WindowEventDispatchTest, ScreenChangeReloadsAtOnceAndReannouncesToTheLayoutStoreLater) {
  auto app = desktop.launchApplication("org.example.A");
  auto a = open(app, "a");
  auto b = open(app, "b");
  desktop.focus(b);
  start();

  auto second = desktop.addScreen({.frame = {1440, 0, 1920, 1080}, .displayNumber = 2});
  scheduler.runUntilIdle();
  // A screen change reloads the layout store at once and waits two seconds before announcing the
  // windows again.
  EXPECT_EQ(log, (std::vector<std::string>{"layout reload"}));
  log.clear();
  scheduler.advance(1.99);
  EXPECT_TRUE(log.empty());
  scheduler.advance(0.01);
  // The reannouncement goes to the layout store as automatic creations, with the frontmost window
  // first; the group store isn't told of them.
  EXPECT_EQ(log,
            (std::vector<std::string>{"layout frontmost b", "guide front b", "guide group none",
                                      "layout created a", "layout created b"}))
      << "windows that showed up by themselves, not the user's request";
  (void)a;
  (void)second;
}

TEST_F(WindowEventDispatchTest, LayoutAllSkipsWindowsThatAreGone) {
  auto app = desktop.launchApplication("org.example.A");
  open(app, "kept");
  auto gone = open(app, "gone");
  start();
  // layoutAllWindows only queues a pass, so the window closed right after it must be skipped when
  // the pass runs.
  dispatch.layoutAllWindows();
  desktop.closeWindow(gone);  // closes before the queued pass runs
  log.clear();
  scheduler.runUntilIdle();
  // The pass marks its windows as on request, not automatic.
  EXPECT_EQ(std::count(log.begin(), log.end(), "layout created on request kept"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "layout created on request gone"), 0);
}

}  // namespace
}  // namespace tilora
