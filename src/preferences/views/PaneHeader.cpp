/*
 * Builds the shared frame of a preference pane on `pane`: a heading with the title, an optional
 * description and an accessory above a divider. Below it comes the body layout, which is returned
 * for the pane to fill. `build` puts the body in a vertical scroll area, while `buildForList` adds
 * it directly for a list that scrolls itself.
 */
#include "preferences/views/PaneHeader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tilora {
namespace {

// The left and right margin of the heading and the body.
constexpr int kLeadingMargin = 24;

QLabel* titleLabel(const QString& title) {
  auto* label = new QLabel(title);
  QFont font = label->font();
  // The title is bold at 1.6 times the default size.
  font.setPointSizeF(font.pointSizeF() * 1.6);
  font.setBold(true);
  label->setFont(font);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, QColor(0x1e, 0x6f, 0xd9));
  label->setPalette(palette);
  return label;
}

QLabel* descriptionLabel(const QString& description) {
  auto* label = new QLabel(description);
  label->setWordWrap(true);
  QPalette palette = label->palette();
  // The description takes the palette's placeholder colour.
  palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
  label->setPalette(palette);
  return label;
}

QFrame* divider() {
  auto* line = new QFrame;
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

// The pane's outer layout with the title, the description and `accessory`
// above the divider.
QVBoxLayout* heading(QWidget* pane, const QString& title, const QString& description,
                     QWidget* accessory) {
  auto* outer = new QVBoxLayout(pane);
  outer->setContentsMargins(0, 12, 0, 0);
  outer->setSpacing(4);
  auto* texts = new QVBoxLayout;
  texts->addWidget(titleLabel(title));
  // An empty description adds no label.
  if (!description.isEmpty()) texts->addWidget(descriptionLabel(description));
  auto* row = new QHBoxLayout;
  row->setContentsMargins(kLeadingMargin, 0, kLeadingMargin, 0);
  row->addLayout(texts, 1);
  // The accessory gets no stretch and is aligned to the bottom of the text column.
  if (accessory) row->addWidget(accessory, 0, Qt::AlignBottom);
  outer->addLayout(row);
  outer->addWidget(divider());
  return outer;
}

}  // namespace

QVBoxLayout* PaneHeader::buildForList(QWidget* pane, const QString& title,
                                      const QString& description, QWidget* accessory) {
  QVBoxLayout* outer = heading(pane, title, description, accessory);
  auto* body = new QVBoxLayout;
  body->setContentsMargins(kLeadingMargin, 8, kLeadingMargin, 12);
  // Stretch 1 gives the body all the height left under the divider.
  outer->addLayout(body, 1);
  return body;
}

QVBoxLayout* PaneHeader::build(QWidget* pane, const QString& title, const QString& description) {
  QVBoxLayout* outer = heading(pane, title, description, nullptr);

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  // A resizable widget makes the body follow the scroll area's width, and the horizontal scroll
  // bar is always off, so only vertical scrolling happens.
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins(kLeadingMargin, 12, kLeadingMargin, 12);
  // Keeps the rows at the top instead of spreading them over a tall window.
  rows->setAlignment(Qt::AlignTop);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  return rows;
}

}  // namespace tilora
