#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace tilora {

// A search field: a rounded field with a magnifying glass, a placeholder and,
// while it holds text, a button that empties it. The field's border is blue
// while it has the focus and grey otherwise; no other focus ring is drawn.
// Main thread only.
class SearchTextField : public QWidget {
 public:
  using QueryChanged = std::function<void(const QString& query)>;

  explicit SearchTextField(const QString& placeholder, QWidget* parent = nullptr);

  // Called whenever the query changes, by typing or by the clear button.
  void onQueryChanged(QueryChanged changed) { changed_ = std::move(changed); }
  // Sets the query; tells `onQueryChanged` as typing would.
  void setQuery(const QString& query);
  QString query() const;
  bool isFocused() const;

  QLineEdit& field() { return *field_; }
  QToolButton& clearButton() { return *clear_; }

  QSize sizeHint() const override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void queryChanged(const QString& query);

  QLineEdit* field_;
  QToolButton* clear_;
  QueryChanged changed_;
};

}  // namespace tilora
