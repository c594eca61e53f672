/*
 * Shows a list of strings as a row of labels in a horizontal layout. The label pool grows on
 * demand, and labels past the current list are hidden, not deleted. texts() reads back only the
 * visible labels, so it reflects the last setTexts.
 */
#include "app/views/BubbleRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <utility>

namespace tilora {

namespace {

constexpr int kSpacing = 8;

}  // namespace

BubbleRow::BubbleRow(QFont font, QString styleSheet, QWidget* parent)
    : QWidget(parent),
      font_(std::move(font)),
      styleSheet_(std::move(styleSheet)),
      row_(new QHBoxLayout(this)) {
  row_->setContentsMargins(0, 0, 0, 0);
  row_->setSpacing(kSpacing);
}

void BubbleRow::setTexts(const std::vector<std::string>& texts) {
  for (std::size_t index = 0; index < texts.size(); ++index) {
    // bubble(index) creates any missing labels up to index, so bubbles_[index] exists on the next
    // line.
    bubble(index)->setText(QString::fromStdString(texts[index]));
    bubbles_[index]->show();
  }
  // Example: four texts followed by two hide labels 2 and 3; an empty list hides every label.
  for (std::size_t index = texts.size(); index < bubbles_.size(); ++index) bubbles_[index]->hide();
}

QStringList BubbleRow::texts() const {
  QStringList shown;
  for (const QLabel* label : bubbles_) {
    if (!label->isHidden()) shown.append(label->text());
  }
  return shown;
}

QLabel* BubbleRow::bubble(std::size_t index) {
  while (bubbles_.size() <= index) {
    auto* label = new QLabel(this);
    label->setObjectName(QStringLiteral("bubble"));
    label->setFont(font_);
    label->setStyleSheet(styleSheet_);
    // Plain text, so no text is ever read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    row_->addWidget(label);
    bubbles_.push_back(label);
  }
  return bubbles_[index];
}

}  // namespace tilora
