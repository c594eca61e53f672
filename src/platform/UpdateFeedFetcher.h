#pragma once

#include <functional>
#include <string>

namespace tilora {

// Fetches the release feed. Only secure addresses are fetched; any other is
// refused without a request. Main thread; `done` runs once, later, there.
class UpdateFeedFetcher {
 public:
  struct Outcome {
    bool fetched = false;
    // What came back, or why nothing did, in a few words for the log.
    std::string detail;
  };

  virtual ~UpdateFeedFetcher() = default;

  virtual void fetch(const std::string& address, std::function<void(Outcome)> done) = 0;
};

}  // namespace tilora
