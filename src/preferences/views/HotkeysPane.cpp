/*
 * Builds the Hotkeys pane from the shared pane header and a two-column grid, with labels on the
 * left and recorders on the right. Each `addRow` puts a HotkeyView bound to one stored hotkey type
 * into the grid with its caption beneath. It also notes the type and recorder in `rows_`, which
 * `recorder` searches.
 */
#include "preferences/views/HotkeysPane.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "preferences/views/HotkeyView.h"
#include "preferences/views/PaneHeader.h"
#include "store/ShortcutClient.h"

namespace tilora {

namespace {

// The common layout of the preference panes: the label column's width and the
// space between rows.
constexpr int kLeftTitleWidth = 150;
// The minimum height of the empty grid line between rows.
constexpr int kRowSpacing = 25;
constexpr QSize kRecorderSize{200, 30};
// The alpha applied to caption text.
constexpr qreal kCaptionOpacity = 0.5;
constexpr int kLabelGap = 12;

// A wrapping caption in a font at 85% of the default size, half transparent.
QLabel* captionLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  QFont font = label->font();
  font.setPointSizeF(font.pointSizeF() * 0.85);
  label->setFont(font);
  QPalette palette = label->palette();
  QColor color = palette.color(QPalette::WindowText);
  color.setAlphaF(kCaptionOpacity);
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  return label;
}

}  // namespace

HotkeysPane::HotkeysPane(PreferenceLinks& links, QWidget* parent)
    : QWidget(parent), links_(links), grid_(new QGridLayout) {
  QVBoxLayout* body = PaneHeader::build(this, QStringLiteral("Hotkeys"),
                                        QStringLiteral("Here you can set some shortcut keys."));
  grid_->setHorizontalSpacing(kLabelGap);
  grid_->setVerticalSpacing(4);
  // Keeps the label column at least 150 wide and gives all extra width to the recorder column.
  grid_->setColumnMinimumWidth(0, kLeftTitleWidth);
  grid_->setColumnStretch(1, 1);
  body->addLayout(grid_);
  body->addStretch(1);

  // The order of these calls sets each row's grid lines.
  addRow(QStringLiteral("Layout window:"), ShortcutClient::kLayoutWindowType,
         QStringLiteral("Select this field and type the hotkey you would like to Layout front "
                        "most window."));
  addRow(QStringLiteral("Layout All:"), ShortcutClient::kLayoutAllType,
         QStringLiteral("Resetting the position and size of all windows according to the rules."));
  addRow(QStringLiteral("Switching Displays:"), ShortcutClient::kSwitchDisplayType,
         QStringLiteral("Moving current window to another monitor."));
}

// A linear search that returns the first row of `type`.
HotkeyView* HotkeysPane::recorder(std::int32_t type) const {
  auto found = std::ranges::find(rows_, type, &Row::type);
  return found == rows_.end() ? nullptr : found->recorder;
}

// Each row takes three lines of the grid: the recorder, its caption, and the
// space before the next row.
void HotkeysPane::addRow(const QString& label, std::int32_t type, const QString& caption) {
  const int line = static_cast<int>(rows_.size()) * 3;
  if (line > 0) grid_->setRowMinimumHeight(line - 1, kRowSpacing);

  auto* title = new QLabel(label);
  title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  grid_->addWidget(title, line, 0);

  // The view keeps a reference to `links_.keyTable`, so that table must outlive the pane.
  auto* recorder = new HotkeyView(links_.keyTable);
  recorder->setFixedSize(kRecorderSize);
  recorder->setShowClearButton(true);
  recorder->bindToStoredHotkey(links_.shortcuts, type);
  grid_->addWidget(recorder, line, 1, Qt::AlignLeft);
  grid_->addWidget(captionLabel(caption), line + 1, 1);
  // Pushed last, so the next call's line counts this row.
  rows_.push_back({type, recorder});
}

}  // namespace tilora
