#pragma once

#include <QNetworkAccessManager>

#include "platform/UpdateFeedFetcher.h"

namespace tilora {

// Fetches the release feed with Qt Network, over HTTPS only: any other scheme
// is refused without a request, and redirects never lead to a less safe one.
class QtUpdateFeedFetcher : public UpdateFeedFetcher {
 public:
  // Milliseconds a request may stall before it is given up.
  static constexpr int kTransferTimeout = 30000;

  void fetch(const std::string& address, std::function<void(Outcome)> done) override;

 private:
  QNetworkAccessManager network_;
};

}  // namespace tilora
