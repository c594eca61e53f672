/*
 * Shows a DesktopReport as four title-and-value rows plus a note on what is missing. The
 * constructor lays out the grid row by row through addRow, keeping each value label, then adds the
 * note in the problem colour and a caption. showReport turns each report field into words with the
 * helpers above and passes them to setValue. setValue also picks the problem colour for a lacking
 * display or window manager, and the note and caption show only while the report is not suitable.
 */
#include "app/views/LandingDesktopPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "preferences/views/PaneStyle.h"

namespace tilora {

namespace {

QString displayText(const DesktopReport& report) {
  // Three cases: no display at all, a display with no reported name, or the name itself.
  if (!report.hasDisplay) return QStringLiteral("cannot be reached");
  if (report.displayName.empty()) return QStringLiteral("connected");
  return QString::fromStdString(report.displayName);
}

QString windowManagerText(const DesktopReport& report) {
  if (!report.windowManager) return QStringLiteral("none running");
  // windowManager is optional: absent means none is running, present but empty means one is
  // running without a name. An unsupported one keeps its name with a note added, so "wm" becomes
  // "wm, lacking what Tilora needs".
  const QString name = report.windowManager->empty()
                           ? QStringLiteral("running, without a name")
                           : QString::fromStdString(*report.windowManager);
  if (report.windowManagerSupported) return name;
  return QStringLiteral("%1, lacking what Tilora needs").arg(name);
}

QString compositorText(const DesktopReport& report) {
  return report.hasCompositor ? QStringLiteral("running")
                              : QStringLiteral("none: no fades or translucent overlays");
}

QString systemTrayText(const DesktopReport& report) {
  return report.hasSystemTray ? QStringLiteral("available")
                              : QStringLiteral("none: start Tilora again to reach the preferences");
}

}  // namespace

LandingDesktopPage::LandingDesktopPage(QWidget* parent) : QWidget(parent), rows_(new QGridLayout) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  rows_->setHorizontalSpacing(8);
  rows_->setVerticalSpacing(4);
  // Column 1 holds the values and takes all spare width, so long values wrap there while the
  // titles stay narrow.
  rows_->setColumnStretch(1, 1);
  column->addLayout(rows_);
  // Rows appear in call order, because each addRow appends below the rows already in the grid.
  display_ = addRow(QStringLiteral("Display:"), "display");
  windowManager_ = addRow(QStringLiteral("Window manager:"), "windowManager");
  compositor_ = addRow(QStringLiteral("Compositor:"), "compositor");
  systemTray_ = addRow(QStringLiteral("System tray:"), "systemTray");

  whatIsMissing_ = new QLabel;
  whatIsMissing_->setObjectName(QStringLiteral("whatIsMissing"));
  whatIsMissing_->setWordWrap(true);
  whatIsMissing_->setPalette(PaneStyle::withText(palette(), PaneStyle::kProblemRed));
  column->addSpacing(6);
  column->addWidget(whatIsMissing_);
  lookingAgain_ = PaneStyle::captionLabel(QStringLiteral("Tilora looks again every second."));
  lookingAgain_->setObjectName(QStringLiteral("lookingAgain"));
  column->addWidget(lookingAgain_);
}

QLabel* LandingDesktopPage::addRow(const QString& title, const char* name) {
  const int row = rows_->rowCount();
  rows_->addWidget(new QLabel(title), row, 0, Qt::AlignLeft | Qt::AlignTop);
  auto* value = new QLabel;
  value->setObjectName(QString::fromLatin1(name));
  value->setWordWrap(true);
  rows_->addWidget(value, row, 1, Qt::AlignTop);
  return value;
}

void LandingDesktopPage::setValue(QLabel* value, const QString& text, bool lacking) {
  value->setText(text);
  // The palette is rebuilt from the page's palette on every call, so a value that stops lacking
  // goes back to the normal text colour.
  const QColor ink = lacking ? PaneStyle::kProblemRed : palette().color(QPalette::WindowText);
  value->setPalette(PaneStyle::withText(palette(), ink));
}

void LandingDesktopPage::showReport(const DesktopReport& report) {
  setValue(display_, displayText(report), !report.hasDisplay);
  setValue(windowManager_, windowManagerText(report),
           !report.windowManager || !report.windowManagerSupported);
  // The compositor and tray are never shown in the problem colour, even when absent.
  setValue(compositor_, compositorText(report), false);
  setValue(systemTray_, systemTrayText(report), false);
  whatIsMissing_->setText(QString::fromStdString(report.whatIsMissing));
  // The note's text is updated even while it is hidden; it shows only when the desktop is
  // unsuitable and the report has something to say.
  whatIsMissing_->setVisible(!report.isSuitable() && !report.whatIsMissing.empty());
  lookingAgain_->setVisible(!report.isSuitable());
}

}  // namespace tilora
