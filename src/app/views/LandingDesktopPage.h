#pragma once

#include <QWidget>

#include "platform/DesktopReport.h"

class QGridLayout;
class QLabel;

namespace tilora {

// What the desktop has and lacks, in plain words: the display, the window
// manager, the compositor and the system tray, one row each, then what is
// missing while the desktop is not suitable. Main thread only.
class LandingDesktopPage : public QWidget {
 public:
  explicit LandingDesktopPage(QWidget* parent = nullptr);

  void showReport(const DesktopReport& report);

 private:
  QLabel* addRow(const QString& title, const char* name);
  // Shows `text` in `value`, in the problem colour when `lacking`.
  void setValue(QLabel* value, const QString& text, bool lacking);

  QGridLayout* rows_;
  QLabel* display_;
  QLabel* windowManager_;
  QLabel* compositor_;
  QLabel* systemTray_;
  QLabel* whatIsMissing_;
  QLabel* lookingAgain_;
};

}  // namespace tilora
