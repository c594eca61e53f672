/*
 * Tests the search field widget: typing reports each query through the callback, and the clear
 * button shows only while there is text and empties it when clicked. The border is drawn blue only
 * while the inner line edit has focus, read from a grab of the widget.
 */
#include "preferences/views/SearchTextField.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <string>
#include <vector>

namespace tilora::testing {
namespace {

TEST(SearchTextFieldTest, TypingTellsTheQueryAndTheClearButtonEmptiesIt) {
  SearchTextField field(QStringLiteral("Search"));
  std::vector<std::string> queries;
  field.onQueryChanged([&](const QString& query) { queries.push_back(query.toStdString()); });
  field.show();
  EXPECT_EQ(field.field().placeholderText().toStdString(), "Search");
  EXPECT_TRUE(field.clearButton().isHidden());

  // A single insert gives one "fi" report rather than one per letter.
  field.field().insert(QStringLiteral("fi"));
  EXPECT_FALSE(field.clearButton().isHidden());

  field.clearButton().click();

  EXPECT_EQ(queries, (std::vector<std::string>{"fi", ""}));
  EXPECT_EQ(field.query().toStdString(), "");
  EXPECT_TRUE(field.clearButton().isHidden());
}

// The border's colour halfway down the field's left edge.
QColor leftBorder(SearchTextField& field) {
  const QImage image = field.grab().toImage();
  // x = 1 lies inside the border, halfway down the field.
  return image.pixelColor(1, image.height() / 2);
}

TEST(SearchTextFieldTest, TheBorderIsBlueOnlyWhileTheFieldHasTheFocus) {
  QWidget window;
  auto* field = new SearchTextField(QStringLiteral("Search"), &window);
  auto* other = new QLineEdit(&window);
  other->move(0, 40);
  window.show();
  // Focus changes apply only inside the active window, so the window is made active first.
  QApplication::setActiveWindow(&window);

  other->setFocus();
  ASSERT_FALSE(field->isFocused());
  const QColor unfocused = leftBorder(*field);

  field->field().setFocus();
  ASSERT_TRUE(field->isFocused());
  const QColor focused = leftBorder(*field);

  // Focused, blue must exceed red by more than 60; unfocused, the two stay within 30, a grey.
  EXPECT_GT(focused.blue(), focused.red() + 60);
  EXPECT_LT(std::abs(unfocused.blue() - unfocused.red()), 30);
}

}  // namespace
}  // namespace tilora::testing
