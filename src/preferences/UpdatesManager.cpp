#include "preferences/UpdatesManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>
#include <variant>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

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

void UpdatesManager::checkForUpdates(bool background) {
  scheduleAutomaticCheck();
  std::string feed = this->feed();
  if (feed.empty()) {
    debugLog("No update feed is set (", kFeedKey, "); not checking for updates.");
    return;
  }
  lastAddress_ = feedAddress(feed, links_.unixTime());
  if (!lastAddress_) {
    debugLog("The update feed is not an https address; not checking: ", feed);
    return;
  }
  links_.fetcher.fetch(*lastAddress_, [this, background](UpdateFeedFetcher::Outcome outcome) {
    logOutcome(background, outcome);
  });
}

void UpdatesManager::setAutomaticallyChecks(bool on) {
  settings_.setAutomaticallyChecksForUpdates(on);
  automaticallyChecks_ = on;
  scheduleAutomaticCheck();
}

std::string UpdatesManager::feed() const {
  std::optional<DefaultsValue> stored = links_.defaults.object(kFeedKey);
  const std::string* text = stored ? std::get_if<std::string>(&*stored) : nullptr;
  return text ? *text : std::string();
}

void UpdatesManager::scheduleAutomaticCheck() {
  if (pendingCheck_) pendingCheck_->cancel();
  pendingCheck_.reset();
  if (!automaticallyChecks_) return;
  pendingCheck_ = links_.mainQueue.postAfter(kCheckInterval, [this] { checkForUpdates(true); });
}

void UpdatesManager::logOutcome(bool background, const UpdateFeedFetcher::Outcome& outcome) const {
  const char* kind = background ? "Background" : "Requested";
  if (outcome.fetched) {
    debugLog(kind, " update check: fetched the feed (", outcome.detail,
             "); there is no update window yet.");
  } else {
    debugLog(kind, " update check failed: ", outcome.detail);
  }
}

}  // namespace tilora
