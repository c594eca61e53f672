/*
 * Builds the Working Group pane: the on-off box, and below it details shown only while the feature
 * is on, namely the group count menu, the Super+Tab override, the digit modifier and three
 * read-only hotkey rows with a mark when another program holds the chord. Each control writes
 * through `settings_` and then calls `refresh`, which reads every value back from the settings and
 * the shortcuts link with the controls' signals blocked. The hotkey rows show the modifier masks
 * kept by the shortcuts link, with Tab, the grave key or the number keys, and are marked from the
 * settings' taken-chord checks. Showing the pane tells the settings first, then refreshes.
 */
#include "preferences/views/WorkingGroupPreferenceView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/ModifierMasks.h"
#include "preferences/views/HotkeyView.h"
#include "preferences/views/PaneHeader.h"

namespace tilora {

namespace {

constexpr int kLabelWidth = 200;
constexpr double kRowSpacing = 25;
constexpr int kLeadingPadding = 8;
constexpr int kChordHeight = 30;

// The names of `kWorkingGroupDigitModifiers`, in its order.
constexpr std::array<const char*, 4> kDigitModifierNames = {"Super", "Ctrl", "Alt", "Ctrl+Alt"};
// Names and masks are paired by index, so both arrays must stay the same length.
static_assert(kDigitModifierNames.size() == kWorkingGroupDigitModifiers.size());

// Number keys in keyboard order, 1 through 9 then 0; any one taken marks the group-access row.
constexpr std::array<GuideKeyCode, 10> kDigitKeys = {
    GuideKeyCode::num1, GuideKeyCode::num2, GuideKeyCode::num3, GuideKeyCode::num4,
    GuideKeyCode::num5, GuideKeyCode::num6, GuideKeyCode::num7, GuideKeyCode::num8,
    GuideKeyCode::num9, GuideKeyCode::num0};

QLabel* rowLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setFixedWidth(kLabelWidth);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

// A row: the right-aligned label in its column, then `control`.
QHBoxLayout* row(const QString& label, QWidget* control) {
  auto* line = new QHBoxLayout;
  line->setSpacing(kLeadingPadding);
  line->addWidget(rowLabel(label));
  line->addWidget(control);
  line->addStretch(1);
  return line;
}

QLabel* captionLabel(const QString& text) {
  auto* caption = new QLabel(text);
  QFont font = caption->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  caption->setFont(font);
  auto* faded = new QGraphicsOpacityEffect(caption);
  faded->setOpacity(0.5);
  caption->setGraphicsEffect(faded);
  // The left indent of 220 sets the caption past the 200-point label column, under the control;
  // the bottom margin is 25 / 2 = 12 points after truncation.
  caption->setContentsMargins(kLabelWidth + 20, 0, 0, static_cast<int>(kRowSpacing / 2));
  return caption;
}

QLabel* takenMark() {
  auto* mark = new QLabel(QStringLiteral("Taken by another program"));
  QPalette palette = mark->palette();
  palette.setColor(QPalette::WindowText, QColor(0xc0, 0x39, 0x2b));
  mark->setPalette(palette);
  // Hidden until `refreshChords` finds the chord taken.
  mark->hide();
  return mark;
}

// `key` with the modifiers of the key events' `flags`, under the key table's
// name for it.
KeyChord chordOf(GuideKeyCode key, const char* fallbackName, std::uint64_t flags,
                 const KeyTable& keys) {
  // A key the table cannot name shows under `fallbackName`; the flags are turned into the classic
  // modifier mask.
  const auto name = keys.nameForKeyCode(static_cast<std::uint16_t>(key));
  return {.key = name.value_or(fallbackName), .modifiers = classicMaskOfEventFlags(flags)};
}

}  // namespace

WorkingGroupPreferenceView::WorkingGroupPreferenceView(PreferenceLinks& links, QWidget* parent)
    : QWidget(parent),
      links_(links),
      settings_(links.settings, links.shortcuts, links.workingGroup),
      enabled_(new QCheckBox(QStringLiteral("Enable Working Group"))) {
  QVBoxLayout* body =
      PaneHeader::build(this, QStringLiteral("Working Group"),
                        QStringLiteral("Fast and efficient way to switch between applications "
                                       "and windows"));
  enabled_->setObjectName(QStringLiteral("enabled"));
  body->addSpacing(static_cast<int>(kRowSpacing));
  body->addLayout(row(QStringLiteral("On-Off:"), enabled_));
  details_ = buildDetails();
  body->addWidget(details_);
  body->addStretch(1);

  QObject::connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
    // Each edit goes to the settings first; `refresh` then shows what the settings hold, not the
    // raw click.
    settings_.setEnabled(on);
    refresh();
  });
  refresh();
}

QWidget* WorkingGroupPreferenceView::buildDetails() {
  auto* details = new QWidget;
  details->setObjectName(QStringLiteral("details"));
  auto* rows = new QVBoxLayout(details);
  // Half the row spacing, 12 points, above and between the detail rows.
  rows->setContentsMargins(0, static_cast<int>(kRowSpacing / 2), 0, 0);
  rows->setSpacing(static_cast<int>(kRowSpacing / 2));
  rows->addLayout(row(QStringLiteral("Number of groups:"), buildGroupCountMenu()));

  useSuperTab_ = new QCheckBox(QStringLiteral("Use Super + Tab / Super + `"));
  useSuperTab_->setObjectName(QStringLiteral("useSuperTab"));
  QObject::connect(useSuperTab_, &QCheckBox::toggled, this, [this](bool on) {
    settings_.setUseCommandTab(on);
    refresh();
  });
  rows->addLayout(row(QStringLiteral("Override system hotkeys:"), useSuperTab_));
  rows->addLayout(row(QStringLiteral("Number keys modifier:"), buildDigitModifierChooser()));
  rows->addSpacing(static_cast<int>(kRowSpacing / 2));

  // Toggle and same-app rows are 200 points wide; group access is 90 points followed by the " +
  // Number keys" text.
  addChordRow(rows, QStringLiteral("Toggle key:"), toggle_, 200, {},
              QStringLiteral("Show working group panel."));
  addChordRow(rows, QStringLiteral("Same app:"), sameApp_, 200, {},
              QStringLiteral("Window switching in the same application."));
  addChordRow(rows, QStringLiteral("Group quick access:"), groupAccess_, 90,
              QStringLiteral(" + Number keys"),
              QStringLiteral("Switch directly within a specific group."));
  toggle_.display->setObjectName(QStringLiteral("toggleChord"));
  sameApp_.display->setObjectName(QStringLiteral("sameAppChord"));
  groupAccess_.display->setObjectName(QStringLiteral("groupChord"));
  toggle_.taken->setObjectName(QStringLiteral("toggleTaken"));
  sameApp_.taken->setObjectName(QStringLiteral("sameAppTaken"));
  groupAccess_.taken->setObjectName(QStringLiteral("groupTaken"));
  return details;
}

QToolButton* WorkingGroupPreferenceView::buildGroupCountMenu() {
  groupCount_ = new QToolButton;
  groupCount_->setObjectName(QStringLiteral("groupCount"));
  groupCount_->setAutoRaise(true);
  groupCount_->setPopupMode(QToolButton::InstantPopup);
  // The stock arrow is hidden because `refresh` puts " ▼" into the button's text.
  groupCount_->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  auto* menu = new QMenu(groupCount_);
  for (int count = WorkingGroupSettings::kMinGroupCount;
       count <= WorkingGroupSettings::kMaxGroupCount; ++count) {
    QObject::connect(menu->addAction(QString::number(count)), &QAction::triggered, this,
                     [this, count] {
                       settings_.setUserMaxGroupNum(count);
                       refresh();
                     });
  }
  groupCount_->setMenu(menu);
  return groupCount_;
}

QComboBox* WorkingGroupPreferenceView::buildDigitModifierChooser() {
  digitModifier_ = new QComboBox;
  digitModifier_->setObjectName(QStringLiteral("digitModifier"));
  for (std::size_t i = 0; i < kWorkingGroupDigitModifiers.size(); ++i) {
    // Each item carries its modifier mask as data, read back by the index handler below.
    digitModifier_->addItem(QString::fromLatin1(kDigitModifierNames[i]),
                            QVariant::fromValue(kWorkingGroupDigitModifiers[i]));
  }
  QObject::connect(digitModifier_, &QComboBox::currentIndexChanged, this, [this](int index) {
    // An index of -1 means no item is chosen, so nothing is written.
    if (index < 0) return;
    settings_.setDigitModifier(digitModifier_->itemData(index).toUInt());
    refresh();
  });
  return digitModifier_;
}

void WorkingGroupPreferenceView::addChordRow(QVBoxLayout* rows, const QString& label, ChordRow& row,
                                             int width, const QString& after,
                                             const QString& caption) {
  row.display = new HotkeyView(links_.keyTable);
  // Disabled so the row only shows the chord and takes no key input.
  row.display->setEnabled(false);
  row.display->setFixedSize(width, kChordHeight);
  row.taken = takenMark();
  auto* line = new QHBoxLayout;
  line->setSpacing(kLeadingPadding);
  line->addWidget(rowLabel(label));
  line->addWidget(row.display);
  // Only rows given trailing text get the extra label.
  if (!after.isEmpty()) line->addWidget(new QLabel(after));
  line->addWidget(row.taken);
  line->addStretch(1);
  auto* block = new QVBoxLayout;
  block->setSpacing(2);
  block->addLayout(line);
  block->addWidget(captionLabel(caption));
  rows->addLayout(block);
}

void WorkingGroupPreferenceView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The settings are told first, so the refresh shows what they hold after the pane appears.
  settings_.paneAppeared();
  refresh();
}

void WorkingGroupPreferenceView::refresh() {
  // With signals blocked, setting the controls from the settings does not run their handlers and
  // write the same values back.
  const QSignalBlocker blockEnabled(enabled_);
  const QSignalBlocker blockOverride(useSuperTab_);
  const QSignalBlocker blockModifier(digitModifier_);
  const bool on = settings_.enabled();
  enabled_->setChecked(on);
  // The details show only while Working Group is on.
  details_->setVisible(on);
  groupCount_->setText(QString::number(settings_.userMaxGroupNum()) + QStringLiteral(" ▼"));
  useSuperTab_->setChecked(settings_.useCommandTab());
  // The modifier the key tap uses now, which is the stored one.
  const std::uint32_t inUse = classicMaskOfEventFlags(links_.shortcuts.sameAppGroupMasking());
  const auto chosen =
      std::find(kWorkingGroupDigitModifiers.begin(), kWorkingGroupDigitModifiers.end(), inUse);
  // A mask that matches none of the four choices leaves the chooser at -1, with nothing chosen.
  digitModifier_->setCurrentIndex(
      chosen == kWorkingGroupDigitModifiers.end()
          ? -1
          : static_cast<int>(chosen - kWorkingGroupDigitModifiers.begin()));
  refreshChords();
}

void WorkingGroupPreferenceView::refreshChords() {
  // The toggle and same-app chords share the panel mask; group access uses the digit mask.
  const std::uint64_t panel = links_.shortcuts.wokringGroupMasking();
  const std::uint64_t digits = links_.shortcuts.sameAppGroupMasking();
  toggle_.display->setChord(chordOf(GuideKeyCode::tab, "Tab", panel, links_.keyTable));
  sameApp_.display->setChord(chordOf(GuideKeyCode::grave, "grave", panel, links_.keyTable));
  // Group access shows only its modifiers; the number keys appear in the row's trailing label.
  groupAccess_.display->setChord(KeyChord{.modifiers = classicMaskOfEventFlags(digits)});

  // The same explanation is the tooltip of every row marked as taken; an unmarked row's tooltip is
  // emptied.
  const QString why = QString::fromStdString(settings_.takenChords());
  auto mark = [&why](ChordRow& row, bool taken) {
    row.taken->setVisible(taken);
    row.taken->setToolTip(taken ? why : QString());
  };
  mark(toggle_, settings_.isChordTaken(GuideKeyCode::tab));
  mark(sameApp_, settings_.isChordTaken(GuideKeyCode::grave));
  // Group access counts as taken when any one of the ten number keys is.
  mark(groupAccess_, std::any_of(kDigitKeys.begin(), kDigitKeys.end(),
                                 [this](GuideKeyCode key) { return settings_.isChordTaken(key); }));
}

}  // namespace tilora
