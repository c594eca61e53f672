/*
 * Fetches the release feed. fetch checks the address and builds a request with a redirect policy,
 * a transfer timeout and an optional list of authorities of its own. When the reply finishes,
 * outcomeOf turns it into an Outcome: network and HTTP errors become readable detail, a body
 * ReleaseFeed rejects gives its problem, otherwise the newest release and the body size. done is
 * called from the event loop, never inside fetch, on every path including refusal.
 */
#include "platform/qt/QtUpdateFeedFetcher.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>
#include <utility>
#include <variant>

#include "platform/qt/ReleaseFeed.h"

namespace tilora {

namespace {

// Why `reply` brought no feed, in plain words.
std::string failure(QNetworkReply& reply) {
  const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // The status is valid only when a server answered over HTTP, giving for example "the server
  // answered 404 (Not Found)."; otherwise Qt's own error text is used.
  if (status.isValid()) {
    const QString phrase = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return "the server answered " + std::to_string(status.toInt()) +
           (phrase.isEmpty() ? "" : " (" + phrase.toStdString() + ")") + ".";
  }
  return reply.errorString().toStdString() + ".";
}

UpdateFeedFetcher::Outcome outcomeOf(QNetworkReply& reply) {
  if (reply.error() != QNetworkReply::NoError) return {.fetched = false, .detail = failure(reply)};
  const QByteArray body = reply.readAll();
  auto newest = ReleaseFeed::newest(body);
  if (auto* problem = std::get_if<std::string>(&newest)) {
    return {.fetched = false, .detail = *problem};
  }
  return {.fetched = true,
          .detail = std::to_string(body.size()) + " bytes",
          .latest = std::get<UpdateFeedFetcher::Release>(std::move(newest))};
}

}  // namespace

void QtUpdateFeedFetcher::fetch(const std::string& address, std::function<void(Outcome)> done) {
  QUrl url(QString::fromStdString(address), QUrl::StrictMode);
  if (!url.isValid() || url.scheme().compare("https", Qt::CaseInsensitive) != 0) {
    // Refusal goes through a zero timer, so done runs after fetch returns, as it does after a real
    // request.
    QTimer::singleShot(0, &network_, [done = std::move(done), address] {
      done({.fetched = false, .detail = "refused an address that is not https: " + address});
    });
    return;
  }
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(kTransferTimeout);
  // Only a non-empty list replaces the request's authorities; an empty one keeps the default
  // configuration.
  if (!authorities_.isEmpty()) {
    QSslConfiguration tls = request.sslConfiguration();
    tls.setCaCertificates(authorities_);
    request.setSslConfiguration(tls);
  }
  QNetworkReply* reply = network_.get(request);
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply, done = std::move(done)] {
    // deleteLater only takes effect back in the event loop, so the reply is still readable while
    // done runs.
    reply->deleteLater();
    done(outcomeOf(*reply));
  });
}

}  // namespace tilora
