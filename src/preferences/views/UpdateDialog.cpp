/*
 * Builds the update-check result window and fills it from an UpdateOutcome. The constructor lays
 * out a heading, a body, release notes and a link, then `fill` hides the notes and the link and
 * sets the text for the outcome's kind; only a newer version can show the notes or the link.
 * `present` keeps at most one such window on screen by closing the last one before opening
 * another.
 */
#include "preferences/views/UpdateDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tilora {

namespace {

constexpr int kWidth = 440;

QString text(const std::string& words) {
  return QString::fromStdString(words);
}

QLabel* wrappedLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QLatin1String(name));
  label->setWordWrap(true);
  // Plain text keeps versions and problem messages from being read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QLabel* headingLabel() {
  QLabel* label = wrappedLabel("heading");
  QFont font = label->font();
  // The heading is a quarter larger than the label's default font, and bold.
  font.setPointSizeF(font.pointSizeF() * 1.25);
  font.setBold(true);
  label->setFont(font);
  return label;
}

// Only a web page is offered as the release's page.
bool isWebAddress(const std::string& link) {
  // The link must parse strictly, use http or https and name a host; otherwise no link is shown.
  const QUrl url(text(link), QUrl::StrictMode);
  return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") &&
         !url.host().isEmpty();
}

}  // namespace

UpdateDialog::UpdateDialog(const UpdateOutcome& outcome, QWidget* parent)
    : QDialog(parent),
      heading_(headingLabel()),
      body_(wrappedLabel("body")),
      notes_(new QPlainTextEdit),
      link_(new QLabel) {
  setWindowTitle(QStringLiteral("Tilora update check"));
  setFixedWidth(kWidth);
  notes_->setObjectName(QStringLiteral("notes"));
  notes_->setReadOnly(true);
  notes_->setMaximumHeight(160);
  link_->setObjectName(QStringLiteral("link"));
  link_->setTextFormat(Qt::RichText);
  link_->setOpenExternalLinks(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  // The Close button emits rejected, which closes the dialog through `reject`.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 18, 20, 14);
  layout->setSpacing(10);
  layout->addWidget(heading_);
  layout->addWidget(body_);
  layout->addWidget(notes_);
  layout->addWidget(link_);
  layout->addWidget(buttons);
  fill(outcome);
}

void UpdateDialog::present(const UpdateOutcome& outcome) {
  // The QPointer empties itself when its dialog is deleted, so a dialog the user already closed is
  // not closed again.
  static QPointer<UpdateDialog> shown;
  if (shown) shown->close();
  shown = new UpdateDialog(outcome);
  // The dialog has no parent; it is deleted once closed.
  shown->setAttribute(Qt::WA_DeleteOnClose);
  shown->show();
  shown->raise();
  shown->activateWindow();
}

void UpdateDialog::fill(const UpdateOutcome& outcome) {
  // Notes and link start hidden so that only a newer version with notes or a valid address shows
  // them.
  notes_->hide();
  link_->hide();
  switch (outcome.kind) {
    case UpdateOutcome::Kind::upToDate:
      heading_->setText(QStringLiteral("Tilora is up to date"));
      body_->setText(
          QStringLiteral("Version %1 is the newest version.").arg(text(outcome.currentVersion)));
      break;
    case UpdateOutcome::Kind::newerVersion:
      showNewerVersion(outcome);
      break;
    case UpdateOutcome::Kind::failed:
      heading_->setText(QStringLiteral("The update check failed"));
      body_->setText(text(outcome.problem));
      break;
    case UpdateOutcome::Kind::noFeed:
      heading_->setText(QStringLiteral("No update feed is set"));
      body_->setText(text(outcome.problem));
      break;
  }
}

void UpdateDialog::showNewerVersion(const UpdateOutcome& outcome) {
  heading_->setText(QStringLiteral("Tilora %1 is available").arg(text(outcome.release.version)));
  body_->setText(
      QStringLiteral("You have version %1. Install the new version the way you installed Tilora.")
          .arg(text(outcome.currentVersion)));
  if (!outcome.release.notes.empty()) {
    notes_->setPlainText(text(outcome.release.notes));
    notes_->show();
  }
  if (isWebAddress(outcome.release.link)) {
    // The address is fully encoded and then HTML-escaped, so it cannot break out of the href
    // attribute of the rich-text label.
    const QString address = QUrl(text(outcome.release.link)).toString(QUrl::FullyEncoded);
    link_->setText(
        QStringLiteral("<a href=\"%1\">Open the release page</a>").arg(address.toHtmlEscaped()));
    link_->setToolTip(address);
    link_->show();
  }
}

}  // namespace tilora
