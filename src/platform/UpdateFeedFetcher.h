#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tilora {

// Fetches the release feed and reads its newest release. Only secure addresses
// are fetched; any other is refused without a request. Main thread; `done`
// runs once, later, there.
//
// The feed is RSS 2.0: each <item> is a release, with its version in a
// <version> element (any namespace; without one, the last word of its
// <title>), its notes in <description> and its page in <link>.
class UpdateFeedFetcher {
 public:
  struct Release {
    std::string version;
    // Plain text; may be empty.
    std::string notes;
    // The release's page; may be empty.
    std::string link;

    bool operator==(const Release&) const = default;
  };

  struct Outcome {
    // The feed came back and a release was read from it.
    bool fetched = false;
    // What came back, or why nothing usable did, in a few plain words.
    std::string detail;
    // The newest release of the feed, when fetched.
    std::optional<Release> latest;
  };

  virtual ~UpdateFeedFetcher() = default;

  virtual void fetch(const std::string& address, std::function<void(Outcome)> done) = 0;
};

}  // namespace tilora
