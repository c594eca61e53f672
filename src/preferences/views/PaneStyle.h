#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSize>
#include <QString>
#include <string_view>

class QGridLayout;
class QLabel;
class QPushButton;
class QWidget;

namespace tilora {

// What the panes of the preference window share in their look: rows with a
// right-aligned label column, captions in a small half-transparent font,
// borderless link buttons.
struct PaneStyle {
  // The width of the right-aligned label column.
  static constexpr int kLabelWidth = 150;
  // The space between rows.
  static constexpr int kRowSpacing = 25;
  // The size of a hotkey recorder in a row.
  static constexpr QSize kRecorderSize{200, 30};
  static inline const QColor kTitleBlue{0x1e, 0x6f, 0xd9};
  static inline const QColor kProblemRed{0xc0, 0x1c, 0x28};

  // A grid of rows: the label column, then the controls with their captions.
  static QGridLayout* rowGrid();
  // Adds a row: `label` right-aligned in the label column, `controls` beside it
  // and `caption`, if any, beneath them.
  static void addRow(QGridLayout* grid, const QString& label, QWidget* controls,
                     const QString& caption = {});

  static QFont captionFont(QFont font);
  // A caption: the caption font at half opacity.
  static QLabel* captionLabel(const QString& text);
  // Text in the secondary colour.
  static QLabel* secondaryLabel(const QString& text);
  // A borderless button showing `symbol` (none when empty) and `text` in `colour`.
  static QPushButton* linkButton(const QString& text, std::string_view symbol, QColor colour);
  // The palette's accent colour.
  static QColor accent(const QPalette& palette);
  // `palette` with its text in `colour`.
  static QPalette withText(QPalette palette, QColor colour);
};

}  // namespace tilora
