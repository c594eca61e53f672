/*
 * Builds the General pane in its constructor: a version line with the tutorials link, a grid of
 * setting rows, and a row of web links. Each control applies its change at once, to Settings, to
 * the hotkey store or through the links. Beyond the links and the hotkey view, the pane keeps no
 * state of its own.
 */
#include "preferences/views/GeneralPane.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "preferences/views/HotkeyView.h"
#include "preferences/views/LaunchAtLoginSwitch.h"
#include "preferences/views/PaneHeader.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/SymbolIcon.h"
#include "store/ShortcutClient.h"

namespace tilora {

namespace {

QString versionText(const AppVersion& version) {
  return QStringLiteral("Tilora Version %1 (build %2)")
      .arg(QString::fromStdString(version.shortVersion),
           QString::fromStdString(version.buildNumber));
}

}  // namespace

GeneralPane::GeneralPane(PreferenceLinks& links, std::vector<WebLink> webLinks,
                         std::function<void()> showHotkeys, QWidget* parent)
    : QWidget(parent), links_(links), showHotkeys_(std::move(showHotkeys)) {
  QVBoxLayout* body = PaneHeader::build(this, QStringLiteral("General"));
  body->addWidget(versionLine());
  body->addSpacing(PaneStyle::kRowSpacing);
  auto* rows = PaneStyle::rowGrid();
  addRows(rows);
  body->addLayout(rows);
  body->addSpacing(PaneStyle::kRowSpacing);
  body->addWidget(linkRow(webLinks));
}

QWidget* GeneralPane::versionLine() {
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(PaneStyle::secondaryLabel(versionText(links_.version)));
  auto* tutorials = PaneStyle::linkButton(QStringLiteral("Interactive tutorials"),
                                          "location.circle", PaneStyle::accent(palette()));
  tutorials->setObjectName(QStringLiteral("tutorials"));
  // An empty showTutorial disables the button, so the click handler below runs only when there is
  // a function to call.
  tutorials->setEnabled(static_cast<bool>(links_.showTutorial));
  connect(tutorials, &QPushButton::clicked, this, [this] { links_.showTutorial(); });
  row->addWidget(tutorials);
  row->addStretch(1);
  return line;
}

void GeneralPane::addRows(QGridLayout* rows) {
  // settings is a reference into the links, so the auto-layout lambda below writes to that shared
  // Settings object.
  Settings& settings = links_.settings;
  PaneStyle::addRow(rows, QStringLiteral("Startup:"), new LaunchAtLoginSwitch(links_.launchAtLogin),
                    QStringLiteral("If selected, Tilora will launch at login."));
  PaneStyle::addRow(rows, QStringLiteral("Hotkey:"), hotkeyControls(),
                    QStringLiteral("Select this field and type the hotkey you would like to quick "
                                   "layout front most window."));
  // The switch reads "enabled" while the setting stores "disabled", so the value is inverted both
  // when it is read and when it is written.
  PaneStyle::addRow(
      rows, QStringLiteral("Auto Layout:"),
      settingSwitch(QStringLiteral("Enable Auto Layout"), "autoLayout",
                    !settings.isAutoLayoutDisabled(),
                    [&settings](bool on) { settings.setAutoLayoutDisabled(!on); }),
      QStringLiteral("Tilora will restore all windows that meet the conditions to the position "
                     "they were in before they were last closed."));
  // This switch goes through links_.setMenubarIconHidden instead of writing Settings here, unlike
  // the auto-layout switch.
  PaneStyle::addRow(rows, QStringLiteral("Menubar Icon:"),
                    settingSwitch(QStringLiteral("Hide Menubar Icon"), "hideMenubarIcon",
                                  settings.isMenubarIconHide(),
                                  [this](bool on) { links_.setMenubarIconHidden(on); }),
                    QStringLiteral("If you hide the icon you can access the preferences by "
                                   "starting Tilora again."));
  // The Updates row passes no help text, unlike the rows above it.
  PaneStyle::addRow(rows, QStringLiteral("Updates:"), updateControls());
}

QWidget* GeneralPane::hotkeyControls() {
  auto* controls = new QWidget;
  auto* row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  hotkey_ = new HotkeyView(links_.keyTable);
  hotkey_->setObjectName(QStringLiteral("layoutHotkey"));
  hotkey_->setFixedSize(PaneStyle::kRecorderSize);
  // The recorder is bound to the stored hotkey of the layout-window type, so it shows and changes
  // that one shortcut.
  hotkey_->bindToStoredHotkey(links_.shortcuts, ShortcutClient::kLayoutWindowType);
  row->addWidget(hotkey_);
  auto* more = PaneStyle::linkButton(QStringLiteral("More Hotkeys..."), {}, PaneStyle::kTitleBlue);
  more->setFont(PaneStyle::captionFont(more->font()));
  more->setObjectName(QStringLiteral("moreHotkeys"));
  // More Hotkeys only calls showHotkeys_, which the pane's creator supplies. The pane opens
  // nothing itself.
  connect(more, &QPushButton::clicked, this, [this] { showHotkeys_(); });
  row->addWidget(more);
  row->addStretch(1);
  return controls;
}

QWidget* GeneralPane::updateControls() {
  auto* controls = new QWidget;
  auto* row = new QHBoxLayout(controls);
  row->setContentsMargins(0, 0, 0, 0);
  auto* check = new QPushButton(QStringLiteral("Check for update"));
  check->setObjectName(QStringLiteral("checkForUpdate"));
  // A requested check passes false for background, so its outcome is shown whatever it turns out
  // to be.
  connect(check, &QPushButton::clicked, this, [this] { links_.updates.checkForUpdates(false); });
  row->addWidget(check);
  // The switch starts from the stored setting. When toggled, it goes through UpdatesManager, so
  // the next automatic check is rescheduled at once.
  row->addWidget(settingSwitch(QStringLiteral("Automatically check for updates"),
                               "automaticallyCheckForUpdates",
                               links_.settings.automaticallyChecksForUpdates(),
                               [this](bool on) { links_.updates.setAutomaticallyChecks(on); }));
  row->addStretch(1);
  return controls;
}

QCheckBox* GeneralPane::settingSwitch(const QString& text, const char* name, bool on,
                                      std::function<void(bool)> changed) {
  auto* box = new QCheckBox(text);
  box->setObjectName(QString::fromLatin1(name));
  // The initial state is set before connecting, so building the switch does not call changed. Only
  // later toggles do.
  box->setChecked(on);
  connect(box, &QCheckBox::toggled, this, std::move(changed));
  return box;
}

QWidget* GeneralPane::linkRow(const std::vector<WebLink>& webLinks) {
  auto* line = new QWidget;
  auto* row = new QHBoxLayout(line);
  row->setContentsMargins(0, 0, 0, 0);
  // Web links use the window text colour, unlike the accent colour of the tutorials link.
  const QColor primary = palette().color(QPalette::WindowText);
  for (const WebLink& link : webLinks) {
    // A link without an address gets no button.
    if (link.address.isEmpty()) continue;
    auto* button = PaneStyle::linkButton(link.title, link.symbol, primary);
    connect(button, &QPushButton::clicked, this,
            [address = link.address] { QDesktopServices::openUrl(address); });
    row->addWidget(button);
  }
  row->addStretch(1);
  return line;
}

}  // namespace tilora
