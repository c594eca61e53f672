/*
 * Tests LandingManager, the owner of the first-run window, with a fake view that logs what it is
 * asked to do and keeps the intents the manager gives it, so a test can act as the user. The
 * manager looks at the desktop through CountingTrust when the desktop page shows and again on each
 * poll; a suitable desktop moves it to the settings page and loads shortcuts. Closing runs the
 * completion, or quits when the desktop is lacking, and the view is dropped on the next turn of
 * the scheduler. The journeys check whole paths through the pages; the other tests check polling,
 * a second show, a missing tutorial and the window's placement.
 */
#include "app/LandingManager.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Services.h"
#include "platform/sim/SimTrust.h"
#include "platform/xkb/XkbKeyTable.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"
#include "support/SimServiceStore.h"

namespace tilora::testing {
namespace {

using Log = std::vector<std::string>;

// Indexed by the LandingPage value, so this order must match the enum's from welcome to tutorial.
constexpr std::array kPageNames{"welcome", "desktop", "settings", "tutorial"};

// Trust on the simulated desktop that counts every look at the desktop.
class CountingTrust : public SimTrust {
 public:
  // describeDesktop is const, so the counter is mutable.
  DesktopReport describeDesktop() const override {
    ++looks;
    return SimTrust::describeDesktop();
  }
  mutable int looks = 0;
};

// Writes what the owner asks of the window, and its end, to the log.
class FakeLandingView : public LandingView {
 public:
  explicit FakeLandingView(Log& log) : log_(log) {}
  // Logging the destruction shows when the manager drops the window.
  ~FakeLandingView() override { log_.push_back("view gone"); }

  void show() override { log_.push_back("show"); }
  void showPage(LandingPage page) override {
    log_.push_back(std::string("page ") + kPageNames[static_cast<std::size_t>(page)]);
  }
  void showDesktop(const DesktopReport& report) override {
    // Logs only whether the report is suitable.
    log_.push_back(report.isSuitable() ? "desktop suitable" : "desktop lacking");
  }

 private:
  Log& log_;
};

// The first-run window's owner on the simulated desktop, with a window that
// only writes to the log; the window's intents are kept to act as the user.
class LandingManagerTest : public ::testing::Test, protected SimProgramPlatform<XkbKeyTable> {
 protected:
  LandingManagerTest() {
    sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1});
    // The desktop starts lacking; each test makes it suitable when it needs to.
    trust.setTrusted(false);
  }

  LandingManager::Links links() {
    return {.trust = trust,
            .mainQueue = scheduler,
            .settings = services.settings,
            .screens = platform.screens,
            .pages = {.settings = services.settings,
                      .shortcuts = services.shortcuts,
                      .workingGroup = services.workingGroup,
                      .updates = services.updates,
                      .launchAtLogin = launchAtLogin,
                      .keyTable = keyTable,
                      .setMenubarIconHidden = [](bool) {}},
            .loadShortcuts = [this] { log.push_back("shortcuts loaded"); },
            .showPreferences = [this] { log.push_back("preferences"); },
            .showTutorial = [this] { log.push_back("tutorial"); },
            .quit = [this] { log.push_back("quit"); },
            .makeWindow =
                [this](Rect frame, PreferenceLinks&, LandingView::Intents given) {
                  // Counts windows and keeps the frame and the intents, so later intents act on
                  // the newest window made.
                  ++windowsMade;
                  madeAt = frame;
                  intents = std::move(given);
                  return std::make_unique<FakeLandingView>(log);
                }};
  }

  void open(bool requestedBefore) {
    // The completion logs a line, so the tests can see whether it ran and in what order.
    manager.show(requestedBefore, [this] { log.push_back("completion"); });
  }

  void poll(int times) {
    // Each advance is one poll interval, so it triggers exactly one poll.
    for (int i = 0; i < times; ++i) scheduler.advance(LandingManager::kPollInterval);
  }

  SimServiceStore storeHome{sim};
  CoreDataUtils& data = storeHome.data;
  Services services{
      platform,
      {.statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
       .guide = [](LayoutGuideView::Intents) { return nullptr; },
       .panel = BlankPanelView::make},
      data,
      storeHome.clients(),
      {.version = {.shortVersion = "0.1.0", .buildNumber = "1"},
       .ownBundleId = "tilora.desktop",
       .relaunch = [] {},
       .quit = [] {}}};
  CountingTrust trust;
  Log log;
  int windowsMade = 0;
  std::optional<Rect> madeAt;
  LandingView::Intents intents;
  // Built last, since links() reads trust, services and the other members declared above.
  LandingManager manager{links()};
};

enum class Closing { closeBox, skip, startTutorial };

// One path through the first-run window and the exact log it must produce.
struct Journey {
  const char* name;
  bool requestedBefore;
  // Polls after which the desktop is suitable: 0 at once; none: never.
  std::optional<int> suitableAfter;
  // The page the user closes the window on, going forward from the first.
  LandingPage closeOn;
  // How the user leaves the window on closeOn.
  Closing closing;
  Log expected;
};

// A journey with requestedBefore true starts on the desktop page. When suitableAfter is 0, the
// desktop page moves at once to settings and loads shortcuts. Closing on a lacking desktop quits
// instead of running the completion, and skip or start-tutorial add their own line after the view
// is gone.
const Journey kJourneys[] = {
    {"first start on a suitable desktop, into the tutorial",
     false,
     0,
     LandingPage::tutorial,
     Closing::startTutorial,
     {"show", "page welcome", "page desktop", "desktop suitable", "shortcuts loaded",
      "page settings", "page tutorial", "completion", "view gone", "tutorial"}},
    {"first start on a suitable desktop, skipping to the preferences",
     false,
     0,
     LandingPage::tutorial,
     Closing::skip,
     {"show", "page welcome", "page desktop", "desktop suitable", "shortcuts loaded",
      "page settings", "page tutorial", "completion", "view gone", "preferences"}},
    {"first start on a suitable desktop, closed at once",
     false,
     0,
     LandingPage::welcome,
     Closing::closeBox,
     {"show", "page welcome", "completion", "view gone"}},
    {"first start without a window manager, closed at once",
     false,
     std::nullopt,
     LandingPage::welcome,
     Closing::closeBox,
     {"show", "page welcome", "quit", "view gone"}},
    {"a window manager starts while the desktop page shows",
     true,
     2,
     LandingPage::tutorial,
     Closing::skip,
     {"show", "page desktop", "desktop lacking", "desktop lacking", "desktop suitable",
      "shortcuts loaded", "page settings", "page tutorial", "completion", "view gone",
      "preferences"}},
    {"no window manager ever, closed on the desktop page",
     true,
     std::nullopt,
     LandingPage::desktop,
     Closing::closeBox,
     {"show", "page desktop", "desktop lacking", "desktop lacking", "desktop lacking", "quit",
      "view gone"}},
    {"closed on the settings page once the desktop is suitable",
     true,
     1,
     LandingPage::settings,
     Closing::closeBox,
     {"show", "page desktop", "desktop lacking", "desktop suitable", "shortcuts loaded",
      "page settings", "completion", "view gone"}},
};

// Lets gtest print a journey by its name.
void PrintTo(const Journey& journey, std::ostream* out) {
  *out << journey.name;
}

class LandingJourneyTest : public LandingManagerTest,
                           public ::testing::WithParamInterface<Journey> {
 protected:
  // Goes forward from the first page to `page`, waiting on the desktop page
  // as a user would.
  void goForwardTo(const Journey& journey) {
    // Leaves the welcome page unless the journey closes on it.
    if (manager.page() == LandingPage::welcome && journey.closeOn != LandingPage::welcome) {
      intents.letsStart();
    }
    // Polls the desktop page at most twice. Trust is turned on just before the poll whose number
    // equals suitableAfter, so suitableAfter 2 gives two "desktop lacking" lines and then "desktop
    // suitable".
    for (int polls = 0; manager.page() == LandingPage::desktop && polls < 2; ++polls) {
      if (journey.suitableAfter == polls + 1) trust.setTrusted(true);
      poll(1);
    }
    // From settings, next goes to the tutorial page.
    if (journey.closeOn == LandingPage::tutorial) intents.next();
  }

  void close(Closing closing) {
    switch (closing) {
      case Closing::closeBox:
        intents.closed();
        break;
      case Closing::skip:
        intents.skip();
        break;
      case Closing::startTutorial:
        intents.startTutorial();
        break;
    }
  }
};

TEST_P(LandingJourneyTest, ShowsThePagesAndClosesAsTheDesktopAllows) {
  const Journey& journey = GetParam();
  // suitableAfter 0 means suitable before the window opens; the other values start lacking.
  trust.setTrusted(journey.suitableAfter == 0);

  open(journey.requestedBefore);
  goForwardTo(journey);
  ASSERT_EQ(manager.page(), journey.closeOn);
  close(journey.closing);
  // The manager counts as closed at once, but the view is only dropped when the scheduler runs.
  EXPECT_FALSE(manager.isOpen());
  scheduler.runUntilIdle();

  EXPECT_EQ(log, journey.expected);
  // The permission flag is expected set exactly when the journey got past the welcome page.
  EXPECT_EQ(services.settings.hasRequestdPromission(), journey.closeOn != LandingPage::welcome);
}

INSTANTIATE_TEST_SUITE_P(Journeys, LandingJourneyTest, ::testing::ValuesIn(kJourneys),
                         [](const auto& info) {
                           // Keeps only letters and digits, since gtest parameter names can't hold
                           // spaces or punctuation.
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

// The window reports its closing from inside its own handler: it stays until
// the next turn of the main queue, and nothing looks at the desktop any more.
TEST_F(LandingManagerTest, ClosingStopsThePollAndDropsTheWindowOnTheNextTurn) {
  open(true);
  poll(2);
  // One look when the desktop page shows, plus one per poll: 1 + 2 = 3.
  EXPECT_EQ(trust.looks, 3);

  intents.closed();
  // Closing on a lacking desktop quits at once, while the view lasts until the next turn.
  EXPECT_EQ(log.back(), "quit");
  scheduler.runUntilIdle();
  EXPECT_EQ(log.back(), "view gone");

  trust.setTrusted(true);
  poll(5);
  // After closing, neither polls nor a now-suitable desktop cause another look.
  EXPECT_EQ(trust.looks, 3);
  EXPECT_EQ(trust.queryCount(), 1);
}

TEST_F(LandingManagerTest, LooksAtTheDesktopOnlyOnTheDesktopPage) {
  open(false);
  poll(3);
  // The welcome page never looks at the desktop, however many polls pass, and the permission flag
  // stays unset.
  EXPECT_EQ(trust.looks, 0);
  EXPECT_FALSE(services.settings.hasRequestdPromission());

  intents.letsStart();
  trust.setTrusted(true);
  poll(1);
  intents.next();
  poll(3);
  // Two looks: one when the desktop page shows, already suitable, which moves straight on to
  // settings; the polls after that look no more.
  EXPECT_EQ(trust.looks, 2);
  EXPECT_EQ(manager.page(), LandingPage::tutorial);
}

TEST_F(LandingManagerTest, CheckAgainLooksAtOnceAndTheNextPollASecondLater) {
  open(true);
  scheduler.advance(0.5);
  // At 0.5 the check looks at once (look 2) and restarts the poll timer.
  intents.checkAgain();
  EXPECT_EQ(trust.looks, 2);

  scheduler.advance(0.75);
  // At 1.25 no poll has come yet; at 1.5, one interval after the check, the next poll looks.
  EXPECT_EQ(trust.looks, 2);
  scheduler.advance(0.25);
  EXPECT_EQ(trust.looks, 3);

  trust.setTrusted(true);
  intents.checkAgain();
  // A check on a suitable desktop leaves the desktop page at once (look 4), and a check on the
  // settings page doesn't look.
  EXPECT_EQ(manager.page(), LandingPage::settings);
  intents.checkAgain();
  EXPECT_EQ(trust.looks, 4);
}

TEST_F(LandingManagerTest, ASecondShowRaisesTheOpenWindowAndKeepsTheFirstCompletion) {
  trust.setTrusted(true);
  open(false);
  // A second show while the window is open makes no new window; it shows the same view again and
  // keeps the first completion.
  manager.show(true, [this] { log.push_back("second completion"); });

  EXPECT_EQ(windowsMade, 1);
  EXPECT_EQ(manager.page(), LandingPage::welcome);
  EXPECT_EQ(madeAt, LandingManager::windowFrame(platform.screens.mainScreen()));
  intents.closed();
  scheduler.runUntilIdle();
  // Only the first completion runs; "second completion" never appears.
  EXPECT_EQ(log, (Log{"show", "page welcome", "show", "completion", "view gone"}));
}

TEST_F(LandingManagerTest, StartTheTutorialWithoutATutorialOnlyCloses) {
  // A second manager with no tutorial callback; its window goes through the same makeWindow, so
  // intents now act on its view.
  LandingManager::Links withoutTutorial = links();
  withoutTutorial.showTutorial = nullptr;
  LandingManager bare{std::move(withoutTutorial)};
  trust.setTrusted(true);
  bare.show(true, [this] { log.push_back("completion"); });
  intents.next();
  // Starting the tutorial then just completes and closes, with no "tutorial" line.
  intents.startTutorial();
  scheduler.runUntilIdle();

  EXPECT_FALSE(bare.isOpen());
  EXPECT_EQ(log, (Log{"show", "page desktop", "desktop suitable", "shortcuts loaded",
                      "page settings", "page tutorial", "completion", "view gone"}));
}

// The window manager went away after the desktop page: the program quits
// rather than opening the preferences.
TEST_F(LandingManagerTest, SkipOnADesktopThatLostItsWindowManagerQuits) {
  trust.setTrusted(true);
  open(true);
  intents.next();
  // The desktop goes lacking after the settings page, so skip quits instead of completing and
  // opening the preferences.
  trust.setTrusted(false);
  intents.skip();
  scheduler.runUntilIdle();

  EXPECT_EQ(log, (Log{"show", "page desktop", "desktop suitable", "shortcuts loaded",
                      "page settings", "page tutorial", "quit", "view gone"}));
}

struct Placement {
  const char* name;
  std::optional<NativeScreen> mainScreen;
  Rect expected;
};

TEST(LandingWindowFrame, CentresAHundredPixelsAboveTheMiddleOfTheVisibleFrame) {
  // The 540 × 320 window is centred across the visible frame and its centre placed 100 pixels
  // above the visible frame's middle. Below the panel: x = (1920 − 540) / 2 = 690, y = 30 + 1050 /
  // 2 − 160 − 100 = 295. On the second screen: x = 1920 + 370 = 2290, y = 512 − 260 = 252. With no
  // main screen a fixed frame at 450, 220 is used.
  const Placement placements[] = {
      {"below a top panel",
       NativeScreen{.frame = {0, 0, 1920, 1080}, .visibleFrame = {0, 30, 1920, 1050}},
       {690, 295, 540, 320}},
      {"a second screen to the right",
       NativeScreen{.frame = {1920, 0, 1280, 1024}, .visibleFrame = {1920, 0, 1280, 1024}},
       {2290, 252, 540, 320}},
      {"no main screen", std::nullopt, {450, 220, 540, 320}},
  };
  for (const Placement& placement : placements) {
    EXPECT_EQ(LandingManager::windowFrame(placement.mainScreen), placement.expected)
        << placement.name;
  }
}

}  // namespace
}  // namespace tilora::testing
