#pragma once

#include <QAbstractButton>
#include <QColor>
#include <functional>

namespace tilora {

// The tutorial's large button: its title in a 19 px semibold font, 10 px above
// and below it, across the whole width it is given, on a rounded rectangle of
// the background colour. Pressed or disabled, both colours fade to 0.3.
class LargeButton : public QAbstractButton {
 public:
  static constexpr qreal kFadedOpacity = 0.3;

  LargeButton(const QString& title, QColor background, QColor foreground,
              std::function<void()> action, QWidget* parent = nullptr);

  QColor background() const { return background_; }
  QColor foreground() const { return foreground_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // `colour` as it is drawn now: faded while pressed or disabled.
  QColor shown(QColor colour) const;

  QColor background_;
  QColor foreground_;
};

}  // namespace tilora
