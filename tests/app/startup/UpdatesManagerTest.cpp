#include "preferences/UpdatesManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arch/TestScheduler.h"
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
    clock += count * 86400;
    scheduler.advance(count * 86400);
  }

  TestScheduler scheduler;
  MemoryUserDefaults defaults;
  RecordingFetcher fetcher;
  double clock = 1700000000.5;
  UpdatesManager updates{
      {.defaults = defaults, .mainQueue = scheduler, .fetcher = fetcher, .unixTime = [this] {
         return clock;
       }}};
};

TEST_F(UpdatesManagerTest, WithoutAFeedNothingIsFetched) {
  setAutomatic(true);
  updates.setUp();
  updates.checkForUpdates(false);
  days(7);
  EXPECT_TRUE(fetcher.addresses.empty());
}

TEST_F(UpdatesManagerTest, PlainHttpFeedIsRefused) {
  setFeed("http://releases.example.org/tilora.xml");
  updates.setUp();
  EXPECT_TRUE(fetcher.addresses.empty());
  EXPECT_EQ(updates.lastAddress(), std::nullopt);
}

TEST_F(UpdatesManagerTest, SetUpChecksOnceInTheBackgroundAndEachRequestHasItsOwnTime) {
  setFeed(kFeed);
  updates.setUp();
  clock += 0.125;
  updates.checkForUpdates(false);

  EXPECT_EQ(fetcher.addresses,
            (Strings{kFeed + "?1700000000.500000", kFeed + "?1700000000.625000"}));
  for (auto& done : fetcher.pending) done({.fetched = false, .detail = "host not found"});
}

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
