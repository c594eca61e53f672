#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "arch/Cancellable.h"
#include "arch/Scheduler.h"
#include "platform/UpdateFeedFetcher.h"
#include "platform/UserDefaults.h"
#include "preferences/UpdateOutcome.h"
#include "store/Settings.h"

namespace tilora {

// The update checker: asks the release feed, set by the user in the setting
// "updateFeedURL", whether a newer release exists. Each request carries the
// current time as its query, so no cache answers it. With
// "automaticallyChecksForUpdates" on, a check runs every three days after the
// last one. Nothing is installed: a check the user asked for shows its
// outcome (up to date, a newer release, or what went wrong); a background
// check shows only a newer release, and logs the rest. Created once and kept
// for the life of the process. Main thread only.
class UpdatesManager {
 public:
  struct Links {
    UserDefaults& defaults;
    Scheduler& mainQueue;
    UpdateFeedFetcher& fetcher;
    // Seconds since the Unix epoch, now.
    std::function<double()> unixTime;
    // The running program's version, which the feed's newest is compared with.
    std::string currentVersion;
    // Shows an outcome to the user; empty: outcomes are only logged.
    ShowUpdateOutcome showOutcome;
  };

  // The user-defaults key of the release feed's address; empty or absent: no checks.
  static constexpr const char* kFeedKey = "updateFeedURL";
  // Seconds between automatic checks.
  static constexpr double kCheckInterval = 259200;

  explicit UpdatesManager(Links links);
  UpdatesManager(const UpdatesManager&) = delete;
  UpdatesManager& operator=(const UpdatesManager&) = delete;

  // Reads the feed and the automatic-check setting and runs a first check in
  // the background.
  void setUp();
  // Checks now; `background` checks stay silent unless an update is found.
  void checkForUpdates(bool background);
  // Stores "automaticallyChecksForUpdates" and follows it at once: on, the
  // next automatic check is three days from now; off, none is pending.
  void setAutomaticallyChecks(bool on);

  // `feed` with "?" and the time written as a decimal number with its
  // fraction; none when `feed` is not an https address.
  static std::optional<std::string> feedAddress(std::string_view feed, double unixTime);
  // What a fetch's outcome means for a program of `currentVersion`.
  static UpdateOutcome outcomeOf(const UpdateFeedFetcher::Outcome& fetched,
                                 const std::string& currentVersion);
  // The address the latest check asked; none before the first or without a feed.
  const std::optional<std::string>& lastAddress() const { return lastAddress_; }
  bool automaticallyChecks() const { return automaticallyChecks_; }

 private:
  std::string feed() const;
  void scheduleAutomaticCheck();
  // Shows `outcome` when the user asked, or when a background check found a
  // newer release; logs it.
  void report(bool background, const UpdateOutcome& outcome) const;

  Links links_;
  Settings settings_;
  bool automaticallyChecks_ = false;
  std::optional<std::string> lastAddress_;
  std::optional<Cancellable> pendingCheck_;
};

}  // namespace tilora
