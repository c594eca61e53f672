#pragma once

#include <functional>
#include <string>

#include "platform/UpdateFeedFetcher.h"

namespace tilora {

// What an update check found, as the user is shown it.
struct UpdateOutcome {
  enum class Kind {
    // The feed's newest release is not newer than this one.
    upToDate,
    // The feed has a newer release: `release`.
    newerVersion,
    // The check failed: `problem` says why.
    failed,
    // No feed address is set: `problem` says how to set one.
    noFeed,
  };

  Kind kind = Kind::failed;
  // The running program's version.
  std::string currentVersion;
  // The feed's newest release, when it was read.
  UpdateFeedFetcher::Release release;
  // Why the check failed, and what to do, in plain words.
  std::string problem;

  bool operator==(const UpdateOutcome&) const = default;
};

// Shows an outcome to the user (the update dialog). Main thread.
using ShowUpdateOutcome = std::function<void(const UpdateOutcome&)>;

}  // namespace tilora
