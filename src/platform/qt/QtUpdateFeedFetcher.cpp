#include "platform/qt/QtUpdateFeedFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace tilora {

void QtUpdateFeedFetcher::fetch(const std::string& address, std::function<void(Outcome)> done) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0) {
    QTimer::singleShot(0, &network_, [done = std::move(done), address] {
      done({.fetched = false, .detail = "refused an address that is not https: " + address});
    });
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(kTransferTimeout);
  QNetworkReply* reply = network_.get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
      done({.fetched = false, .detail = reply->errorString().toStdString()});
      return;
    }
    done({.fetched = true, .detail = std::to_string(reply->readAll().size()) + " bytes"});
  });
}

}  // namespace tilora
