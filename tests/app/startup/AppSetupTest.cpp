/*
 * Tests the launch path from AppDelegate through AppSetup into the program's Services, on a
 * simulated desktop with a real store file in a temporary directory. Logging wrappers around
 * observation, the key tap, the update fetcher, the status-item factory and four store reads
 * append a line to `log` whenever set-up reaches them, so tests can check which steps ran, in what
 * order and how often. The delegate is wired to call setUpServices, to read the first-run flag
 * from settings, and to record first-run window openings in firstRunWindows. Tests start it with
 * applicationDidFinishLaunching, then let scheduled work finish with runUntilIdle.
 */
#include "app/AppSetup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppDelegate.h"
#include "arch/TestScheduler.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "platform/xkb/XkbKeyTable.h"
#include "store/Entities.h"
#include "support/BlankDoubles.h"
#include "support/TempDir.h"

namespace tilora::testing {
namespace {

using Strings = std::vector<std::string>;

// Writes to the log when observation starts, then starts it on the simulated desktop.
class LoggingObservation : public WindowObservation {
 public:
  LoggingObservation(WindowObservation& inner, Strings& log) : inner_(inner), log_(log) {}
  // The line is logged before the inner call, so its place in the log marks when observation was
  // requested, even if the start completes later.
  void initialize(std::function<void(Result)> done) override {
    log_.push_back("window observation");
    inner_.initialize(std::move(done));
  }

 private:
  WindowObservation& inner_;
  Strings& log_;
};

// Logs each start of the key tap. Everything else, including the modifier flags read during key
// handling, passes straight through to the simulated tap.
class LoggingKeyTap : public KeyEventTap {
 public:
  LoggingKeyTap(KeyEventTap& inner, Strings& log) : inner_(inner), log_(log) {}
  bool start(Callback callback) override {
    log_.push_back("key tap");
    return inner_.start(std::move(callback));
  }
  std::uint64_t currentModifierFlags() const override { return inner_.currentModifierFlags(); }

 private:
  KeyEventTap& inner_;
  Strings& log_;
};

class LoggingFetcher : public UpdateFeedFetcher {
 public:
  explicit LoggingFetcher(Strings& log) : log_(log) {}
  // Logs the request and never calls the completion, so no update outcome arrives in these tests.
  void fetch(const std::string&, std::function<void(Outcome)>) override {
    log_.push_back("update check");
  }

 private:
  Strings& log_;
};

// A status item that does nothing; its creation is logged by the factory in views, not here.
class LoggingStatusItem : public StatusItem {
 public:
  void setVisible(bool) override {}
  void showMessage(const std::string&, const std::string&) override {}
};

// `client`'s operation, writing `entry` to the log each time it is called.
template <typename Operation>
Operation logged(Operation operation, Strings& log, std::string entry) {
  // log is captured by reference and entry by value. Arguments are forwarded unchanged, so the
  // wrapper keeps the operation's signature and result.
  return [operation = std::move(operation), &log, entry](auto&&... args) {
    log.push_back(entry);
    return operation(std::forward<decltype(args)>(args)...);
  };
}

// The program's owners on a simulated desktop, with a real store file; every
// set-up step leaves a line in `log` when it reaches the platform or the store.
class AppSetupTest : public ::testing::Test {
 protected:
  AppSetupTest() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    defaults.set(UpdatesManager::kFeedKey, std::string("https://releases.example.org/feed.xml"));
    // The first run is behind: a suitable desktop sets up at once.
    defaults.set(SettingsKey::hasRequestdPromission, true);
    // The saved shortcut gives set-up one hotkey to register, which AfterSetUpTheOwnersRun counts;
    // save writes it to the store file before Services reads it.
    data.container().insert(
        Shortcut{.enabled = true, .key = "a", .modifiers = ClassicModifiers::command, .type = 0});
    data.save();
  }

  // Live clients on the same store, with the four reads set-up performs wrapped so each logs when
  // called.
  ServiceClients clients() {
    ServiceClients live = ServiceClients::live(data, exactTextEquality,
                                               AppCatalogue(sim.workspace(), sim.workspace()));
    live.workingGroup.all = logged(live.workingGroup.all, log, "working group records");
    live.ruledApp.all = logged(live.ruledApp.all, log, "layout ruled apps");
    live.rule.all = logged(live.rule.all, log, "layout rules");
    live.shortcut.reloadAll = logged(live.shortcut.reloadAll, log, "hotkey bindings");
    return live;
  }

  // The status-item and preferences factories log when asked for a view; the guide factory returns
  // null and the panel is a blank double.
  ServiceViews views() {
    return {.statusItem =
                [this](MenubarManager&) {
                  log.push_back("status item");
                  return std::make_unique<LoggingStatusItem>();
                },
            .guide = [](LayoutGuideView::Intents) { return nullptr; },
            .panel = BlankPanelView::make,
            .preferences =
                [this](PreferenceType, Rect, PreferenceLinks&, PreferenceWindowView::Intents) {
                  log.push_back("preferences");
                  return std::make_unique<BlankPreferenceWindow>();
                }};
  }

  ProgramLinks program() {
    return {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
            .ownBundleId = "tilora.desktop",
            .relaunch = [this] { delegate.applicationDidFinishLaunching(); },
            .quit = [] {}};
  }

  // Members are built in declaration order. The store, scheduler and desktop must exist before the
  // wrappers, Platform and Services that refer to them, and setup and delegate come last because
  // they use services.
  TempDir dir;
  CoreDataUtils data{dir / "Tilora3.sqlite"};
  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  Strings log;
  MemoryUserDefaults defaults;
  SimMouseMonitor mouse;
  XkbKeyTable keyTable;
  LoggingObservation observation{sim.observation(), log};
  LoggingKeyTap keyboard{sim.keyTap(), log};
  LoggingFetcher fetcher{log};
  SimLaunchAtLogin launchAtLogin;
  // unixTime is fixed, so time-derived values such as the update feed address are the same on
  // every run.
  Platform platform{.mainQueue = scheduler,
                    .trust = sim.trust(),
                    .screens = sim.screenServices(),
                    .windowFrames = sim.frames(),
                    .observation = observation,
                    .workspace = sim.workspace(),
                    .runningApplications = sim.workspace(),
                    .mouse = mouse,
                    .keyboard = keyboard,
                    .hotkeys = sim.hotkeys(),
                    .keyTable = keyTable,
                    .updateFeed = fetcher,
                    .launchAtLogin = launchAtLogin,
                    .defaults = defaults,
                    .textEquality = exactTextEquality,
                    .unixTime = [] { return 1700000000.0; }};
  Services services{platform, views(), data, clients(), program()};
  AppSetup setup{services};
  // The first-run window's openings: whether the first run was made before.
  std::vector<bool> firstRunWindows;
  AppDelegate delegate{
      {.trust = sim.trust(),
       .startUsageService = [this] { log.push_back("crash reports"); },
       .setUpServices = [this] { setup.setUpServices(); },
       .hasRequestedBefore = [this] { return services.settings.hasRequestdPromission(); },
       .showPermissionGate = [this](bool before) { firstRunWindows.push_back(before); },
       .showPreferences = [this] { services.preferences.show(PreferenceType::general); }}};
};

// The expected order runs crash reports, the three store reads, observation, status item, hotkeys,
// key tap, then the update check. After an explicit setUpServices, a second launch adds only crash
// reports, so set-up runs at most once, and a trusted launch opens no first-run window.
TEST_F(AppSetupTest, TrustedLaunchSetsUpEveryOwnerInOrderOnce) {
  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();
  const Strings expected{
      "crash reports",      "working group records", "layout ruled apps", "layout rules",
      "window observation", "status item",           "hotkey bindings",   "key tap",
      "update check"};
  EXPECT_EQ(log, expected);

  setup.setUpServices();
  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();
  Strings again = expected;
  again.push_back("crash reports");
  EXPECT_EQ(log, again);
  EXPECT_TRUE(firstRunWindows.empty());
}

// Checks that each owner is running, not merely called: observation exists, the key tap runs, the
// one saved shortcut is registered, and the menu's first title carries the version from program().
TEST_F(AppSetupTest, AfterSetUpTheOwnersRun) {
  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();

  EXPECT_NE(services.desktop.observation, nullptr);
  EXPECT_TRUE(services.shortcuts.isKeyTapRunning());
  ASSERT_EQ(sim.hotkeys().registrations().size(), 1u);
  EXPECT_EQ(services.menubar.items().front().title, "Tilora 0.1.0(1)");
  EXPECT_TRUE(services.menubar.isIconVisible());

  // A window that appears now is laid out and filed by the running owners.
  auto window = sim.openWindow(sim.launchApplication("org.example.Editor.desktop"), "notes",
                               {10, 10, 300, 200});
  sim.focus(window);
  // runUntilIdle lets observation deliver the focus change, so the layout store records the window
  // as front-most and files it by identity.
  scheduler.runUntilIdle();
  EXPECT_EQ(services.layout.state().frontmostWindow, window);
  EXPECT_TRUE(services.layout.state().windows.contains(window->identity()));

  // The menu reaches the layout store: the front-most window takes the left half.
  for (std::size_t i = 0; i < services.menubar.items().size(); ++i) {
    if (services.menubar.items()[i].title == "Left-Half") services.menubar.trigger(i);
  }
  scheduler.runUntilIdle();
  EXPECT_EQ(window->frame(), (Rect{0, 0, 960, 1080}));
}

TEST_F(AppSetupTest, AltTabSwitchesWindowsThroughTheKeyTap) {
  // An earlier run filed both windows in the first group.
  for (const char* title : {"first", "second"}) {
    // Both windows are stored in group 0 with the editor's bundle id and their titles, so the
    // working group finds them when observation starts.
    data.container().insert(WorkingGroupWindow{
        .bundleID = "org.example.Editor.desktop", .groupIndex = 0, .title = title});
  }
  data.save();
  auto editor = sim.launchApplication("org.example.Editor.desktop");
  auto first = sim.openWindow(editor, "first", {10, 10, 300, 200});
  auto second = sim.openWindow(editor, "second", {400, 10, 300, 200});
  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();
  sim.focus(first);
  sim.focus(second);
  // Focusing first, then second, leaves second front-most. advance(1) runs any work scheduled up
  // to one second later before keys are injected.
  scheduler.advance(1);

  // The tap's modifier flags are set before injecting so currentModifierFlags agrees with the
  // injected events; the key pressed while the modifier is held shows the working group.
  sim.keyTap().setModifierFlags(EventFlags::option);
  sim.keyTap().inject({KeyEventType::flagsChanged, 58, EventFlags::option});
  sim.keyTap().inject({KeyEventType::keyDown, 48, EventFlags::option});
  scheduler.runUntilIdle();
  EXPECT_TRUE(services.workingGroup.isShow());

  // Releasing the modifier closes the switcher and brings the other window, first, to the front.
  sim.keyTap().setModifierFlags(0);
  sim.keyTap().inject({KeyEventType::flagsChanged, 58, 0});
  scheduler.advance(1);
  EXPECT_FALSE(services.workingGroup.isShow());
  EXPECT_EQ(sim.frontmostApplication()->mainWindow()->title(), "first");
}

TEST_F(AppSetupTest, UntrustedLaunchSetsUpNothingAndOpensTheFirstRunWindow) {
  sim.trust().setTrusted(false);

  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();

  // Without trust only the usage service starts. The first-run window opens with true because the
  // constructor stored the first-run flag.
  EXPECT_EQ(log, Strings{"crash reports"});
  EXPECT_EQ(firstRunWindows, std::vector<bool>{true});
  EXPECT_FALSE(setup.hasSetUp());
}

// There is no default layout hotkey: the first start greets the user and
// asks for one, even on a desktop that has everything.
TEST_F(AppSetupTest, FirstStartOpensTheFirstRunWindowOnASuitableDesktopToo) {
  // With the flag removed, hasRequestedBefore is false, so the first-run window opens with false
  // and set-up does not run, even though the desktop is trusted.
  defaults.remove(SettingsKey::hasRequestdPromission);

  delegate.applicationDidFinishLaunching();
  scheduler.runUntilIdle();

  EXPECT_EQ(firstRunWindows, std::vector<bool>{false});
  EXPECT_FALSE(setup.hasSetUp());
}

TEST_F(AppSetupTest, TrustLostBeforeObservationStartsRepeatsTheLaunchSteps) {
  // setUpServices is called directly rather than through a launch, so the single crash reports
  // line can only come from the relaunch that follows starting observation without trust.
  setup.setUpServices();
  // Observation was asked to start while trust was already gone.
  sim.trust().setTrusted(false);
  services.dispatch.startWindowObservation();
  scheduler.runUntilIdle();

  EXPECT_EQ(firstRunWindows.size(), 1u);
  EXPECT_EQ(std::count(log.begin(), log.end(), "crash reports"), 1);
}

TEST_F(AppSetupTest, ReopeningOpensThePreferences) {
  // Reopening needs no launch. It opens the general preferences, which the preferences factory
  // logs, and the program keeps running after its last window closes.
  EXPECT_TRUE(delegate.applicationShouldHandleReopen());
  EXPECT_EQ(log, Strings{"preferences"});
  EXPECT_TRUE(services.preferences.isOpen());
  EXPECT_FALSE(AppDelegate::applicationShouldTerminateAfterLastWindowClosed());
}

}  // namespace
}  // namespace tilora::testing
