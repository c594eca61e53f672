/*
 * Builds the first-run settings page: a bold heading, a faded subheading, then a PaneStyle grid of
 * three rows, each a control with its note. The launch-at-login switch works on
 * links_.launchAtLogin, and the hotkey recorder is bound to the stored layout hotkey. The
 * menubar-icon checkbox reads and writes through links_. hotkeyRecorder runs inside the
 * constructor, so recorder() is usable once the page is built.
 */
#include "app/views/LandingSettingsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "preferences/views/HotkeyView.h"
#include "preferences/views/LaunchAtLoginSwitch.h"
#include "preferences/views/PaneStyle.h"
#include "store/ShortcutClient.h"

namespace tilora {

namespace {

constexpr int kRowSpacing = 10;
constexpr qreal kSubheadingOpacity = 0.65;

QLabel* heading(const QString& text) {
  auto* label = new QLabel(text);
  QFont font = label->font();
  font.setBold(true);
  // 1.15 times the label's default point size.
  font.setPointSizeF(font.pointSizeF() * 1.15);
  label->setFont(font);
  return label;
}

// Beneath the heading, in the text colour at a lower opacity.
QLabel* subheading(const QString& text) {
  auto* label = new QLabel(text);
  // Uses the text colour from the label's own palette at 65% opacity.
  QColor faded = label->palette().color(QPalette::WindowText);
  faded.setAlphaF(kSubheadingOpacity);
  label->setPalette(PaneStyle::withText(label->palette(), faded));
  return label;
}

}  // namespace

LandingSettingsPage::LandingSettingsPage(PreferenceLinks& links, QWidget* parent)
    : QWidget(parent), links_(links) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(2);
  column->addWidget(heading(QStringLiteral("You can make simple settings here")));
  column->addWidget(
      subheading(QStringLiteral("more settings can be set in the preference panel.")));
  column->addSpacing(kRowSpacing);

  QGridLayout* rows = PaneStyle::rowGrid();
  // The same spacing as below the subheading, so the gap to the first row matches the gaps between
  // rows.
  rows->setVerticalSpacing(kRowSpacing);
  PaneStyle::addRow(rows, QStringLiteral("Startup:"), new LaunchAtLoginSwitch(links_.launchAtLogin),
                    QStringLiteral("If selected, Tilora will still launch at login."));
  PaneStyle::addRow(rows, QStringLiteral("Hotkey:"), hotkeyRecorder(),
                    QStringLiteral("Select this field and type the hotkey you would like to Layout "
                                   "front most window."));
  PaneStyle::addRow(rows, QStringLiteral("Menubar Icon:"), menubarIconSwitch(),
                    QStringLiteral("If you hide the icon you can access the preferences by "
                                   "starting Tilora again."));
  column->addLayout(rows);
}

QWidget* LandingSettingsPage::hotkeyRecorder() {
  // Kept in recorder_ so the window can focus it and ask whether it is recording.
  recorder_ = new HotkeyView(links_.keyTable);
  recorder_->setObjectName(QStringLiteral("layoutHotkey"));
  recorder_->setFixedSize(PaneStyle::kRecorderSize);
  recorder_->setShowClearButton(true);
  // Ties the recorder to the shortcut store's entry named by ShortcutClient::kLayoutWindowType.
  recorder_->bindToStoredHotkey(links_.shortcuts, ShortcutClient::kLayoutWindowType);
  return recorder_;
}

QWidget* LandingSettingsPage::menubarIconSwitch() {
  auto* box = new QCheckBox(QStringLiteral("Hide Menubar Icon"));
  box->setObjectName(QStringLiteral("hideMenubarIcon"));
  // The stored state is set before the signal is connected, so this first setChecked does not
  // write the same value back through setMenubarIconHidden.
  box->setChecked(links_.settings.isMenubarIconHide());
  connect(box, &QCheckBox::toggled, this, [this](bool on) { links_.setMenubarIconHidden(on); });
  return box;
}

}  // namespace tilora
