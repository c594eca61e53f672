#pragma once

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

class QHBoxLayout;
class QLabel;

namespace tilora {

// A row of text bubbles side by side, one per text. Its labels are kept and
// reused; a longer list than any before adds the labels it lacks.
class BubbleRow : public QWidget {
 public:
  // Each bubble in `font`, styled by `styleSheet`.
  BubbleRow(QFont font, QString styleSheet, QWidget* parent = nullptr);

  void setTexts(const std::vector<std::string>& texts);
  // The texts of the bubbles shown, in order.
  QStringList texts() const;

 private:
  QLabel* bubble(std::size_t index);

  QFont font_;
  QString styleSheet_;
  QHBoxLayout* row_;
  std::vector<QLabel*> bubbles_;
};

}  // namespace tilora
