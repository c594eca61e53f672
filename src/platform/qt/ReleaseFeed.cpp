/*
 * Scans the whole feed for <item> elements at any depth, builds a release from each with readItem
 * and keeps the one compareReleaseVersions ranks highest; items without a usable version are
 * skipped. Errors are reported only after the scan, in the order bad XML, no items, no versioned
 * item.
 */
#include "platform/qt/ReleaseFeed.h"

#include <QTextDocumentFragment>
#include <QXmlStreamReader>
#include <optional>

#include "platform/ReleaseVersion.h"

namespace tilora {

namespace {

using Release = UpdateFeedFetcher::Release;

// Notes may be HTML; they are shown as plain text.
std::string plainNotes(const QString& notes) {
  const QString text =
      Qt::mightBeRichText(notes) ? QTextDocumentFragment::fromHtml(notes).toPlainText() : notes;
  return text.trimmed().toStdString();
}

// The release of the <item> the reader stands on; none without a version.
std::optional<Release> readItem(QXmlStreamReader& xml) {
  Release release;
  QString title;
  // Returns false at the item's end tag, so the caller goes on after </item>.
  while (xml.readNextStartElement()) {
    const QStringView name = xml.name();
    if (name == u"version") {
      release.version = xml.readElementText().trimmed().toStdString();
    } else if (name == u"title") {
      title = xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    } else if (name == u"description") {
      release.notes = plainNotes(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    } else if (name == u"link") {
      release.link = xml.readElementText().trimmed().toStdString();
    } else {
      xml.skipCurrentElement();
    }
  }
  if (release.version.empty()) {
    // Falls back on the title's last word, e.g. "Tilora 2.1.0" gives "2.1.0", when
    // looksLikeReleaseVersion accepts it.
    const QString last = title.section(u' ', -1);
    if (looksLikeReleaseVersion(last.toStdString())) release.version = last.toStdString();
  }
  if (release.version.empty()) return std::nullopt;
  return release;
}

}  // namespace

std::variant<Release, std::string> ReleaseFeed::newest(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  std::optional<Release> newest;
  bool anyItem = false;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"item") continue;
    anyItem = true;
    std::optional<Release> release = readItem(xml);
    // A strict greater-than keeps the earlier item when two versions compare equal.
    if (release && (!newest || compareReleaseVersions(release->version, newest->version) > 0)) {
      newest = std::move(release);
    }
  }
  // atEnd() also turns true on a parse error, which ends the loop early.
  if (xml.hasError()) {
    return "the update feed is not valid XML (" + xml.errorString().toStdString() + ", line " +
           std::to_string(xml.lineNumber()) + ").";
  }
  if (!anyItem) return std::string("the update feed lists no release.");
  if (!newest) return std::string("no release in the update feed gives its version.");
  return *newest;
}

}  // namespace tilora
