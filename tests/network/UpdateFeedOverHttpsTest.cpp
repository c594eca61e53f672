#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/qt/QtUpdateFeedFetcher.h"
#include "support/TempDir.h"

namespace tilora {
namespace {

// The status code and body the server sends for one path.
struct Response {
  int status;
  QByteArray body;
};

// An HTTPS server on the loopback address with a certificate made for this
// run; it answers each path (the query left out) with its response, and
// anything else with 404.
class LoopbackFeedServer {
 public:
  LoopbackFeedServer(const QSslCertificate& certificate, const QSslKey& key,
                     std::map<QByteArray, Response> responses)
      : responses_(std::move(responses)) {
    // Starts from Qt's default TLS settings and adds only this run's certificate and key.
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    server_.setSslConfiguration(tls);
    // Answers connections as Qt reports them ready for nextPendingConnection.
    QObject::connect(&server_, &QTcpServer::pendingConnectionAvailable, [this] { accept(); });
    // Port 0 lets the system pick a free port; address() reads it back through serverPort().
    listening_ = server_.listen(QHostAddress::LocalHost, 0);
  }

  bool listening() const { return listening_; }
  std::string address(const std::string& path) const {
    // The query string is sent, but the server ignores it and matches on the path alone.
    return "https://127.0.0.1:" + std::to_string(server_.serverPort()) + path + "?1700000000.5";
  }

 private:
  void accept() {
    // Drains every waiting connection in one call, since one signal may stand for several.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
      // The buffer is shared into the lambda so that bytes from several readyRead calls on one
      // socket are gathered together.
      auto request = std::make_shared<QByteArray>();
      QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
        request->append(socket->readAll());
        // Waits for the blank line that ends the headers; a request body, if any, is not read.
        if (!request->contains("\r\n\r\n")) return;
        // From "GET /same.xml?... HTTP/1.1", the second space-separated word is the target, and
        // the part before '?' is "/same.xml".
        answer(*socket, request->split(' ').value(1).split('?').value(0));
      });
      // The socket deletes itself once the peer has gone, and the readyRead lambda, which has the
      // socket as its context, goes with it.
      QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  }

  void answer(QTcpSocket& socket, const QByteArray& path) {
    auto found = responses_.find(path);
    // Unknown paths get 404 with a short body.
    const Response response = found != responses_.end() ? found->second : Response{404, "gone"};
    // Every status other than 200 gets the phrase "Not Found", which the 404 case relies on.
    const QByteArray phrase = response.status == 200 ? "OK" : "Not Found";
    // Content-Length is the body size, and Connection: close tells the client that the connection
    // ends after this one response.
    socket.write("HTTP/1.1 " + QByteArray::number(response.status) + " " + phrase +
                 "\r\nContent-Type: application/rss+xml\r\nContent-Length: " +
                 QByteArray::number(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
                 response.body);
    // Called right after the write; Qt sends pending data before the disconnect completes.
    socket.disconnectFromHost();
  }

  std::map<QByteArray, Response> responses_;
  QSslServer server_;
  bool listening_ = false;
};

// Wraps item elements in an RSS 2.0 channel; with no items it is still a valid feed, one that
// lists no release.
QByteArray feedOf(const char* items) {
  return QByteArray(
             "<?xml version=\"1.0\"?>\n<rss version=\"2.0\"><channel><title>Tilora</title>") +
         items + "</channel></rss>\n";
}

// Two items, newest first; the notes are HTML inside CDATA.
const QByteArray kNewerFeed = feedOf(
    "<item><title>Tilora 1.5.0</title><version>1.5.0</version>"
    "<link>https://example.org/releases/1.5.0</link>"
    "<description><![CDATA[<p>Faster <b>layouts</b>.</p>]]></description></item>"
    "<item><title>Tilora 1.4.0</title><version>1.4.0</version></item>");
// One item with no version element, so its version has to come from the title.
const QByteArray kSameFeed = feedOf(
    "<item><title>Tilora 1.4.0</title><link>https://example.org/releases/1.4.0</link></item>");

// The fetcher against a server of our own on 127.0.0.1, whose certificate
// (made with openssl for this run) is the only one the fetcher trusts.
class UpdateFeedOverHttpsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new testing::TempDir;
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 "
        "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        (*folder_ / "key.pem").string() + "' -out '" + (*folder_ / "cert.pem").string() +
        "' 2>/dev/null";
    // Only success is recorded here; SetUp then fails each test when the certificate could not be
    // made.
    made_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }

  void SetUp() override {
    ASSERT_TRUE(made_) << "openssl could not make a certificate";
    // Without a TLS backend, Qt can neither serve nor fetch over HTTPS.
    ASSERT_TRUE(QSslSocket::supportsSsl()) << "Qt has no TLS backend";
    QFile certFile(QString::fromStdString((*folder_ / "cert.pem").string()));
    QFile keyFile(QString::fromStdString((*folder_ / "key.pem").string()));
    ASSERT_TRUE(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    certificate_ = QSslCertificate(&certFile);
    // Read as an elliptic-curve key, matching -newkey ec above.
    key_ = QSslKey(&keyFile, QSsl::Ec);
    ASSERT_FALSE(certificate_.isNull());
    ASSERT_FALSE(key_.isNull());
    server_ = std::make_unique<LoopbackFeedServer>(
        certificate_, key_,
        std::map<QByteArray, Response>{{"/newer.xml", {200, kNewerFeed}},
                                       {"/same.xml", {200, kSameFeed}},
                                       {"/bad.xml", {200, "<rss><channel><item>"}},
                                       {"/empty.xml", {200, feedOf("")}}});
    ASSERT_TRUE(server_->listening());
  }

  // Fetches `path` from the server and waits, at most ten seconds, for the outcome.
  UpdateFeedFetcher::Outcome fetch(UpdateFeedFetcher& fetcher, const std::string& path) {
    std::optional<UpdateFeedFetcher::Outcome> outcome;
    QEventLoop loop;
    // The timer bounds the wait when the callback never comes.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    fetcher.fetch(server_->address(path), [&](UpdateFeedFetcher::Outcome o) {
      outcome = std::move(o);
      loop.quit();
    });
    // The callback may already have run inside fetch(), and a quit before exec() would not end the
    // loop, so exec() runs only while there is no outcome.
    if (!outcome) loop.exec();
    if (!outcome) ADD_FAILURE() << "no outcome within ten seconds for " << path;
    // A timeout yields a default Outcome, so the test's own checks report the failure as well.
    return outcome.value_or(UpdateFeedFetcher::Outcome{});
  }

  static inline testing::TempDir* folder_ = nullptr;
  static inline bool made_ = false;
  QSslCertificate certificate_;
  QSslKey key_;
  std::unique_ptr<LoopbackFeedServer> server_;
};

TEST_F(UpdateFeedOverHttpsTest, ANewerReleaseIsReadWithItsNotesAndLink) {
  QtUpdateFeedFetcher fetcher({certificate_});
  auto outcome = fetch(fetcher, "/newer.xml");
  ASSERT_TRUE(outcome.fetched) << outcome.detail;
  ASSERT_TRUE(outcome.latest.has_value());
  // The first item wins over the older 1.4.0 one, and its notes lose their tags: "<p>Faster
  // <b>layouts</b>.</p>" becomes "Faster layouts.".
  EXPECT_EQ(outcome.latest->version, "1.5.0");
  EXPECT_EQ(outcome.latest->notes, "Faster layouts.");
  EXPECT_EQ(outcome.latest->link, "https://example.org/releases/1.5.0");
}

TEST_F(UpdateFeedOverHttpsTest, AReleaseWithoutAVersionElementTakesItFromItsTitle) {
  QtUpdateFeedFetcher fetcher({certificate_});
  auto outcome = fetch(fetcher, "/same.xml");
  ASSERT_TRUE(outcome.fetched) << outcome.detail;
  // The version "1.4.0" is read from the title "Tilora 1.4.0"; the item has no notes, so that
  // field is expected to stay at its default.
  EXPECT_EQ(outcome.latest, (UpdateFeedFetcher::Release{
                                .version = "1.4.0", .link = "https://example.org/releases/1.4.0"}));
}

TEST_F(UpdateFeedOverHttpsTest, AMissingOrUnreadableFeedIsAFailureInPlainWords) {
  struct Case {
    std::string path;
    std::string detail;
  };
  QtUpdateFeedFetcher fetcher({certificate_});
  // /missing.xml is not in the server's map, so it gets the 404 answer.
  for (const Case& c : {Case{"/missing.xml", "the server answered 404 (Not Found)."},
                        Case{"/empty.xml", "the update feed lists no release."}}) {
    auto outcome = fetch(fetcher, c.path);
    EXPECT_FALSE(outcome.fetched) << c.path;
    EXPECT_EQ(outcome.detail, c.detail) << c.path;
    EXPECT_FALSE(outcome.latest.has_value());
  }
  auto bad = fetch(fetcher, "/bad.xml");
  EXPECT_FALSE(bad.fetched);
  // rfind with position 0 is a starts-with check, so the detail may go on to name the parser
  // error.
  EXPECT_EQ(bad.detail.rfind("the update feed is not valid XML", 0), 0u) << bad.detail;
}

TEST_F(UpdateFeedOverHttpsTest, AServerWhoseCertificateIsNotTrustedIsRefused) {
  // Built without this run's certificate, so the self-signed server is not trusted; the test
  // checks only that the fetch fails and that some detail is given.
  QtUpdateFeedFetcher systemTrust;
  auto outcome = fetch(systemTrust, "/newer.xml");
  EXPECT_FALSE(outcome.fetched);
  EXPECT_FALSE(outcome.latest.has_value());
  EXPECT_FALSE(outcome.detail.empty());
}

}  // namespace
}  // namespace tilora
