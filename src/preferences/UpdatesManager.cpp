/*
 * Runs update checks against a feed address the user sets. checkForUpdates reads that address from
 * the defaults, adds a time stamp, and hands the request to the fetcher. outcomeOf turns the reply
 * into an UpdateOutcome, which report logs and, when warranted, shows. Every check first re-arms
 * the automatic timer, so background checks keep chaining while the setting is on. setUp loads
 * that setting and starts the first check.
 */
#include "preferences/UpdatesManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <variant>

#include "arch/DebugLog.h"
#include "platform/ReleaseVersion.h"

namespace tilora {

namespace {

constexpr const char* kNoFeed =
    "No update feed is set, so Tilora cannot look for a newer version. To set one, add "
    "\"updateFeedURL\": \"https://…\" (the address of the release feed) to Tilora's settings "
    "file, ~/.config/tilora/defaults.json (under $XDG_CONFIG_HOME when that is set), while "
    "Tilora is not running.";

UpdateOutcome problemOutcome(UpdateOutcome::Kind kind, std::string problem,
                             const std::string& currentVersion) {
  return {.kind = kind, .currentVersion = currentVersion, .problem = std::move(problem)};
}

bool isSecureAddress(std::string_view address) {
  constexpr std::string_view scheme = "https://";
  if (address.size() <= scheme.size()) return false;
  return std::equal(scheme.begin(), scheme.end(), address.begin(), [](char s, char a) {
    return s == std::tolower(static_cast<unsigned char>(a));
  });
}

}  // namespace

UpdatesManager::UpdatesManager(Links links)
    : links_(std::move(links)), settings_(links_.defaults) {}

std::optional<std::string> UpdatesManager::feedAddress(std::string_view feed, double unixTime) {
  if (!isSecureAddress(feed)) return std::nullopt;
  char time[64];
  std::snprintf(time, sizeof time, "%.6f", unixTime);
  return std::string(feed) + "?" + time;
}

void UpdatesManager::setUp() {
  automaticallyChecks_ = settings_.automaticallyChecksForUpdates();
  checkForUpdates(true);
}

UpdateOutcome UpdatesManager::outcomeOf(const UpdateFeedFetcher::Outcome& fetched,
                                        const std::string& currentVersion) {
  // A reply that could not be read, or that names no latest release, counts as a failure and
  // carries the fetcher's detail text.
  if (!fetched.fetched || !fetched.latest) {
    return problemOutcome(UpdateOutcome::Kind::failed,
                          "Tilora could not check for updates: " + fetched.detail, currentVersion);
  }
  // Only a feed version strictly greater than the running one counts as newer. An equal or older
  // one reports up to date.
  const bool newer = compareReleaseVersions(fetched.latest->version, currentVersion) > 0;
  return {.kind = newer ? UpdateOutcome::Kind::newerVersion : UpdateOutcome::Kind::upToDate,
          .currentVersion = currentVersion,
          .release = *fetched.latest};
}

void UpdatesManager::checkForUpdates(bool background) {
  // Rescheduling first means that a requested check also pushes the next automatic check a full
  // interval away.
  scheduleAutomaticCheck();
  std::string feed = this->feed();
  if (feed.empty()) {
    report(background, problemOutcome(UpdateOutcome::Kind::noFeed, kNoFeed, links_.currentVersion));
    return;
  }
  lastAddress_ = feedAddress(feed, links_.unixTime());
  if (!lastAddress_) {
    report(background, problemOutcome(UpdateOutcome::Kind::failed,
                                      "The update feed's address is not an https address, so "
                                      "Tilora does not ask it: " +
                                          feed,
                                      links_.currentVersion));
    return;
  }
  // The callback captures this, so the manager must outlive the fetch. The outcome is reported
  // with the background flag of the check that started it.
  links_.fetcher.fetch(*lastAddress_, [this, background](UpdateFeedFetcher::Outcome fetched) {
    report(background, outcomeOf(fetched, links_.currentVersion));
  });
}

void UpdatesManager::setAutomaticallyChecks(bool on) {
  settings_.setAutomaticallyChecksForUpdates(on);
  automaticallyChecks_ = on;
  scheduleAutomaticCheck();
}

std::string UpdatesManager::feed() const {
  std::optional<DefaultsValue> stored = links_.defaults.object(kFeedKey);
  // A stored value that is absent or is not a string counts as no feed, the same as an empty
  // string.
  const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
  return text ? *text : std::string();
}

void UpdatesManager::scheduleAutomaticCheck() {
  // Any pending check is cancelled before a new one is posted, so at most one automatic check
  // waits at a time.
  if (pendingCheck_) pendingCheck_->cancel();
  pendingCheck_.reset();
  if (!automaticallyChecks_) return;
  pendingCheck_ = links_.mainQueue.postAfter(kCheckInterval, [this] { checkForUpdates(true); });
}

void UpdatesManager::report(bool background, const UpdateOutcome& outcome) const {
  const char* kind = background ? "Background" : "Requested";
  switch (outcome.kind) {
    case UpdateOutcome::Kind::upToDate:
      debugLog(kind, " update check: up to date (the feed's newest is ", outcome.release.version,
               ").");
      break;
    case UpdateOutcome::Kind::newerVersion:
      debugLog(kind, " update check: version ", outcome.release.version, " is out.");
      break;
    case UpdateOutcome::Kind::failed:
    case UpdateOutcome::Kind::noFeed:
      debugLog(kind, " update check: ", outcome.problem);
      break;
  }
  // Every outcome is logged, but a background check shows only a newer release. Nothing is shown
  // when showOutcome is empty.
  const bool worthShowing = !background || outcome.kind == UpdateOutcome::Kind::newerVersion;
  if (worthShowing && links_.showOutcome) links_.showOutcome(outcome);
}

}  // namespace tilora
