#include "preferences/views/PaneHeader.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tilora {
namespace {

constexpr int kLeadingMargin = 24;

QLabel* titleLabel(const QString& title) {
  auto* label = new QLabel(title);
  QFont font = label->font();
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
  QPalette palette = label->palette();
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

}  // namespace

QVBoxLayout* PaneHeader::build(QWidget* pane, const QString& title, const QString& description) {
  auto* outer = new QVBoxLayout(pane);
  outer->setContentsMargins(0, 12, 0, 0);
  outer->setSpacing(4);
  auto* heading = new QVBoxLayout;
  heading->setContentsMargins(kLeadingMargin, 0, kLeadingMargin, 0);
  heading->addWidget(titleLabel(title));
  if (!description.isEmpty()) heading->addWidget(descriptionLabel(description));
  outer->addLayout(heading);
  outer->addWidget(divider());

  auto* scroll = new QScrollArea;
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  auto* body = new QWidget;
  auto* rows = new QVBoxLayout(body);
  rows->setContentsMargins(kLeadingMargin, 12, kLeadingMargin, 12);
  rows->setAlignment(Qt::AlignTop);
  scroll->setWidget(body);
  outer->addWidget(scroll, 1);
  return rows;
}

}  // namespace tilora
