#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <utility>

#include "platform/UpdateFeedFetcher.h"

namespace tilora {

// Fetches the release feed with Qt Network, over HTTPS only: any other scheme
// is refused without a request, and redirects never lead to a less safe one.
// The server's certificate is always verified.
class QtUpdateFeedFetcher : public UpdateFeedFetcher {
 public:
  // Milliseconds a request may stall before it is given up.
  static constexpr int kTransferTimeout = 30000;

  // Verifies servers against the system's certificate authorities.
  QtUpdateFeedFetcher() = default;
  // Verifies servers against `authorities` alone (a test's own server).
  explicit QtUpdateFeedFetcher(QList<QSslCertificate> authorities)
      : authorities_(std::move(authorities)) {}

  void fetch(const std::string& address, std::function<void(Outcome)> done) override;

 private:
  QNetworkAccessManager network_;
  QList<QSslCertificate> authorities_;
};

}  // namespace tilora
