/*
 * Tests UpdatesManager and the version comparison it uses, with a fetcher that records each
 * requested address and holds its completion until the test calls it. Time comes from `clock`,
 * which days() advances together with the scheduler so stored check times and scheduled checks
 * agree. The feed is read from MemoryUserDefaults under kFeedKey, and outcomes passed to
 * showOutcome are collected in `shown`.
 */
#include "preferences/UpdatesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/ReleaseVersion.h"
#include "platform/sim/MemoryUserDefaults.h"

namespace tilora {
namespace {

using Strings = std::vector<std::string>;

// Remembers every address asked for; answers when the test says.
class RecordingFetcher : public UpdateFeedFetcher {
 public:
  void fetch(const std::string& address, std::function<void(Outcome)> done) override {
    addresses.push_back(address);
    pending.push_back(std::move(done));
  }

  Strings addresses;
  std::vector<std::function<void(Outcome)>> pending;
};

TEST(UpdateFeedAddressTest, AppendsTheTimeWithItsFractionToSecureAddressesOnly) {
  struct Case {
    std::string feed;
    double time;
    std::optional<std::string> expected;
  };
  const std::vector<Case> cases{
      {"https://releases.example.org/tilora.xml", 1700000000.25,
       "https://releases.example.org/tilora.xml?1700000000.250000"},
      {"HTTPS://releases.example.org/feed", 12.0, "HTTPS://releases.example.org/feed?12.000000"},
      {"http://releases.example.org/tilora.xml", 1700000000.25, std::nullopt},
      {"file:///tmp/feed.xml", 1.0, std::nullopt},
      {"https://", 1.0, std::nullopt},
      {"", 1.0, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpdatesManager::feedAddress(c.feed, c.time), c.expected) << c.feed;
  }
}

class UpdatesManagerTest : public ::testing::Test {
 protected:
  static inline const std::string kFeed = "https://releases.example.org/tilora.xml";

  void setFeed(const std::string& feed) { defaults.set(UpdatesManager::kFeedKey, feed); }
  void setAutomatic(bool on) { defaults.set("automaticallyChecksForUpdates", on); }
  // Advances the clock a whole number of days.
  void days(double count) {
    // Clock and scheduler move together so unixTime and scheduled checks stay in step; counts may
    // be fractional, for example 2.9 days is 250560 seconds.
    clock += count * 86400;
    scheduler.advance(count * 86400);
  }

  TestScheduler scheduler;
  MemoryUserDefaults defaults;
  RecordingFetcher fetcher;
  double clock = 1700000000.5;
  std::vector<UpdateOutcome> shown;
  UpdatesManager updates{{.defaults = defaults,
                          .mainQueue = scheduler,
                          .fetcher = fetcher,
                          .unixTime = [this] { return clock; },
                          .currentVersion = "1.4.0",
                          .showOutcome = [this](const UpdateOutcome& o) { shown.push_back(o); }}};
};

// With no feed set, neither set-up, a requested check nor a week of waiting fetches anything.
TEST_F(UpdatesManagerTest, WithoutAFeedNothingIsFetched) {
  setAutomatic(true);
  updates.setUp();
  updates.checkForUpdates(false);
  days(7);
  EXPECT_TRUE(fetcher.addresses.empty());
}

// An http feed is refused at set-up, and lastAddress stays empty.
TEST_F(UpdatesManagerTest, PlainHttpFeedIsRefused) {
  setFeed("http://releases.example.org/tilora.xml");
  updates.setUp();
  EXPECT_TRUE(fetcher.addresses.empty());
  EXPECT_EQ(updates.lastAddress(), std::nullopt);
}

// Set-up makes one background fetch stamped .500000, and the requested check 0.125 seconds later
// gets its own .625000. Both completions are answered with a failure so none stays open.
TEST_F(UpdatesManagerTest, SetUpChecksOnceInTheBackgroundAndEachRequestHasItsOwnTime) {
  setFeed(kFeed);
  updates.setUp();
  clock += 0.125;
  updates.checkForUpdates(false);

  EXPECT_EQ(fetcher.addresses,
            (Strings{kFeed + "?1700000000.500000", kFeed + "?1700000000.625000"}));
  for (auto& done : fetcher.pending) done({.fetched = false, .detail = "host not found"});
}

// A fresh manager each pass reads the automatic setting at setUp, and the set-up fetch counts as
// one. At 2.9 days no check is due, at exactly 3 days one is when automatic, and 3 days later a
// third.
TEST_F(UpdatesManagerTest, ChecksAutomaticallyEveryThreeDaysOnlyWhenTheSettingIsOn) {
  for (bool automatic : {false, true}) {
    SCOPED_TRACE(automatic ? "automatic" : "manual");
    setFeed(kFeed);
    setAutomatic(automatic);
    fetcher.addresses.clear();
    UpdatesManager manager{
        {.defaults = defaults, .mainQueue = scheduler, .fetcher = fetcher, .unixTime = [this] {
           return clock;
         }}};
    manager.setUp();
    EXPECT_EQ(manager.automaticallyChecks(), automatic);

    days(2.9);
    EXPECT_EQ(fetcher.addresses.size(), 1u);
    days(0.1);
    EXPECT_EQ(fetcher.addresses.size(), automatic ? 2u : 1u);
    days(3);
    EXPECT_EQ(fetcher.addresses.size(), automatic ? 3u : 1u);
  }
}

// The requested check on day 2 restarts the three-day interval: nothing by day 4, then the next
// automatic fetch on day 5.
TEST_F(UpdatesManagerTest, ARequestedCheckPutsOffTheNextAutomaticOne) {
  setFeed(kFeed);
  setAutomatic(true);
  updates.setUp();
  days(2);
  updates.checkForUpdates(false);
  ASSERT_EQ(fetcher.addresses.size(), 2u);

  days(2);
  EXPECT_EQ(fetcher.addresses.size(), 2u);
  days(1);
  EXPECT_EQ(fetcher.addresses.size(), 3u);
}

TEST(ReleaseVersionTest, ComparesNumberByNumber) {
  struct Case {
    std::string a;
    std::string b;
    int expected;
  };
  // Compared number by number: 1.10 beats 1.9.9, a missing part equals zero, a leading v and a
  // -beta suffix make no difference, and text with no numbers sorts below 0.0.1.
  const std::vector<Case> cases{
      {"1.4.1", "1.4.0", 1},      {"1.10.0", "1.9.9", 1},
      {"1.4", "1.4.0", 0},        {"v2.0", "1.99", 1},
      {"1.4.0-beta", "1.4.0", 0}, {"1.3.9", "1.4", -1},
      {"Tilora", "0.0.1", -1},    {"", "", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareReleaseVersions(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

using Kind = UpdateOutcome::Kind;
using Release = UpdateFeedFetcher::Release;

// Each case makes one requested check and answers it: a newer release, the same version, and a
// failed fetch whose detail is prefixed with the program's message.
TEST_F(UpdatesManagerTest, ARequestedCheckShowsEveryOutcome) {
  const Release newer{.version = "1.5.0", .notes = "Faster.", .link = "https://example.org/1.5"};
  const Release same{.version = "1.4.0"};
  struct Case {
    const char* name;
    UpdateFeedFetcher::Outcome fetched;
    UpdateOutcome expected;
  };
  const std::vector<Case> cases{
      {"newer",
       {.fetched = true, .detail = "", .latest = newer},
       {.kind = Kind::newerVersion, .currentVersion = "1.4.0", .release = newer}},
      {"same",
       {.fetched = true, .detail = "", .latest = same},
       {.kind = Kind::upToDate, .currentVersion = "1.4.0", .release = same}},
      {"error",
       {.fetched = false, .detail = "the server answered 404 (Not Found)."},
       {.kind = Kind::failed,
        .currentVersion = "1.4.0",
        .problem = "Tilora could not check for updates: the server answered 404 (Not Found)."}},
  };
  setFeed(kFeed);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    updates.checkForUpdates(false);
    ASSERT_EQ(fetcher.pending.size(), 1u);
    fetcher.pending.back()(c.fetched);
    fetcher.pending.clear();
    EXPECT_EQ(shown, std::vector<UpdateOutcome>{c.expected});
  }
}

// Background checks against current 1.4.0 show only 1.4.1; 1.3.0, 1.4.0 and the failed fetch show
// nothing.
TEST_F(UpdatesManagerTest, ABackgroundCheckShowsOnlyANewerVersion) {
  setFeed(kFeed);
  for (const std::string version : {"1.3.0", "1.4.0", "1.4.1"}) {
    updates.checkForUpdates(true);
    fetcher.pending.back()({.fetched = true, .latest = Release{.version = version}});
  }
  fetcher.pending.back()({.fetched = false, .detail = "no connection"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, Kind::newerVersion);
  EXPECT_EQ(shown[0].release.version, "1.4.1");
}

// Without a feed, set-up shows nothing, while a requested check reports noFeed and names the key
// to set; an http feed reports failed instead.
TEST_F(UpdatesManagerTest, WithoutAFeedARequestedCheckSaysHowToSetOne) {
  updates.setUp();
  EXPECT_TRUE(shown.empty());

  updates.checkForUpdates(false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].kind, Kind::noFeed);
  EXPECT_NE(shown[0].problem.find("updateFeedURL"), std::string::npos) << shown[0].problem;

  setFeed("http://releases.example.org/tilora.xml");
  updates.checkForUpdates(false);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[1].kind, Kind::failed);
  EXPECT_NE(shown[1].problem.find("not an https address"), std::string::npos);
}

// Turning checks on stores true and schedules a check three days later. Turning them off stores
// false and stops it, so a week passes with no further fetch.
TEST_F(UpdatesManagerTest, TurningAutomaticChecksOnOrOffStoresItAndTakesEffectAtOnce) {
  setFeed(kFeed);
  updates.setUp();
  updates.setAutomaticallyChecks(true);
  EXPECT_EQ(defaults.object("automaticallyChecksForUpdates"), DefaultsValue(true));
  days(3);
  ASSERT_EQ(fetcher.addresses.size(), 2u);

  updates.setAutomaticallyChecks(false);
  EXPECT_EQ(defaults.object("automaticallyChecksForUpdates"), DefaultsValue(false));
  EXPECT_FALSE(updates.automaticallyChecks());
  days(7);
  EXPECT_EQ(fetcher.addresses.size(), 2u);
}

}  // namespace
}  // namespace tilora
