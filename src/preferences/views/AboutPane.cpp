/*
 * Builds the About pane once, in its constructor: a header, the version line, an optional Feedback
 * link, and the note paragraphs from kNote. Nothing in the pane changes after construction.
 */
#include "preferences/views/AboutPane.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "preferences/views/PaneHeader.h"
#include "preferences/views/PaneStyle.h"

namespace tilora {

namespace {

const char* const kNote[] = {
    "Tilora puts the windows of your applications where you want them and keeps them there. "
    "It grew out of arranging the same windows by hand every morning.",
    "Everything Tilora learns about your windows stays on this computer, in your own data "
    "folder. It asks the network for nothing unless you give it an update feed to check.",
    "When something does not behave as you expect, a few lines about your desktop (the window "
    "manager, the screens) and the steps that led there help most. Thank you for using it.",
};

}  // namespace

AboutPane::AboutPane(const AppVersion& version, const QUrl& feedback, QWidget* parent)
    : QWidget(parent) {
  QVBoxLayout* body = PaneHeader::build(this, QStringLiteral("About Tilora"));
  body->addWidget(PaneStyle::secondaryLabel(QStringLiteral("Version %1 (build %2)")
                                                .arg(QString::fromStdString(version.shortVersion),
                                                     QString::fromStdString(version.buildNumber))));
  // An empty feedback address leaves the Feedback link out entirely, rather than showing a button
  // that opens nothing.
  if (!feedback.isEmpty()) {
    auto* write = PaneStyle::linkButton(QStringLiteral("Feedback"), "envelope.fill",
                                        PaneStyle::accent(palette()));
    write->setObjectName(QStringLiteral("feedback"));
    // The lambda keeps its own copy of the address, so the click still works after the
    // constructor's argument is gone.
    connect(write, &QPushButton::clicked, this,
            [feedback] { QDesktopServices::openUrl(feedback); });
    body->addWidget(write, 0, Qt::AlignLeft);
  }
  body->addSpacing(PaneStyle::kRowSpacing);
  // Each paragraph becomes its own wrapped label followed by 8 pixels of space, so adding a string
  // to kNote adds a paragraph.
  for (const char* paragraph : kNote) {
    auto* text = new QLabel(QString::fromUtf8(paragraph));
    text->setWordWrap(true);
    body->addWidget(text);
    body->addSpacing(8);
  }
}

}  // namespace tilora
