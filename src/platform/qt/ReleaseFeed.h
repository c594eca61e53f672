#pragma once

#include <QByteArray>
#include <string>
#include <variant>

#include "platform/UpdateFeedFetcher.h"

namespace tilora {

// Reads the release feed's XML (see UpdateFeedFetcher): the newest release of
// its items, or why none could be read, in plain words.
struct ReleaseFeed {
  static std::variant<UpdateFeedFetcher::Release, std::string> newest(const QByteArray& xml);
};

}  // namespace tilora
