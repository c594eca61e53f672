/*
 * Builds the widgets and layouts that the preference panes share: a two-column grid of rows whose
 * first column holds right-aligned labels, small faded captions, text in the placeholder colour,
 * and flat link buttons. The label helpers recolour text through withText, which sets both text
 * roles of a palette, so the colour applies whichever role a widget draws with. Each builder
 * returns a new widget or layout without a parent, and the caller places it.
 */
#include "preferences/views/PaneStyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

// Side of the square icon on a link button, in pixels; it is used only when a symbol is given.
constexpr int kLinkIconSide = 16;

}  // namespace

QGridLayout* PaneStyle::rowGrid() {
  auto* grid = new QGridLayout;
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setVerticalSpacing(kRowSpacing);
  grid->setHorizontalSpacing(10);
  grid->setColumnMinimumWidth(0, kLabelWidth);
  // Only column 1 takes spare width, so the controls grow and the label column keeps its
  // kLabelWidth minimum.
  grid->setColumnStretch(1, 1);
  return grid;
}

void PaneStyle::addRow(QGridLayout* grid, const QString& label, QWidget* controls,
                       const QString& caption) {
  // Appending at rowCount() puts each new row below those already there, so rows appear in the
  // order addRow is called.
  const int row = grid->rowCount();
  auto* title = new QLabel(label);
  title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  title->setMinimumWidth(kLabelWidth);
  // The label is at least as tall as the controls' size hint, so its vertically centred text lines
  // up with a one-line control. The cell is top-aligned, so the label stays level when a caption
  // makes the row taller.
  title->setMinimumHeight(controls->sizeHint().height());
  grid->addWidget(title, row, 0, Qt::AlignRight | Qt::AlignTop);

  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(controls);
  if (!caption.isEmpty()) column->addWidget(captionLabel(caption));
  grid->addLayout(column, row, 1, Qt::AlignTop);
}

QFont PaneStyle::captionFont(QFont font) {
  // Scales the size to 85%; for example, a 13 pt font becomes 11.05 pt.
  font.setPointSizeF(font.pointSizeF() * 0.85);
  return font;
}

QLabel* PaneStyle::captionLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setWordWrap(true);
  label->setFont(captionFont(label->font()));
  QColor faded = label->palette().color(QPalette::WindowText);
  // Half the alpha of the label's own text colour, so captions follow whatever palette is in use.
  faded.setAlphaF(0.5);
  label->setPalette(withText(label->palette(), faded));
  return label;
}

QLabel* PaneStyle::secondaryLabel(const QString& text) {
  auto* label = new QLabel(text);
  label->setPalette(withText(label->palette(), label->palette().color(QPalette::PlaceholderText)));
  return label;
}

QPushButton* PaneStyle::linkButton(const QString& text, std::string_view symbol, QColor colour) {
  auto* button = new QPushButton(text);
  button->setFlat(true);
  button->setCursor(Qt::PointingHandCursor);
  // With an empty symbol the button shows only text, and no icon is made.
  if (!symbol.empty()) {
    button->setIcon(symbolIcon(symbol, colour));
    button->setIconSize(QSize(kLinkIconSide, kLinkIconSide));
  }
  QPalette palette = button->palette();
  // The same colour goes to the icon through symbolIcon and to the text through ButtonText, so
  // both match.
  palette.setColor(QPalette::ButtonText, colour);
  button->setPalette(palette);
  return button;
}

QColor PaneStyle::accent(const QPalette& palette) {
  return palette.color(QPalette::Highlight);
}

QPalette PaneStyle::withText(QPalette palette, QColor colour) {
  // Both roles are set because a widget may draw its text with either one.
  palette.setColor(QPalette::WindowText, colour);
  palette.setColor(QPalette::Text, colour);
  return palette;
}

}  // namespace tilora
