#pragma once

#include <QWidget>

#include "platform/LaunchAtLogin.h"

class QCheckBox;
class QLabel;

namespace tilora {

// The "Launch at login" switch: shows whether the program starts at login and
// changes it. A change that fails leaves the switch as it was and says why
// beneath it. Main thread only.
class LaunchAtLoginSwitch : public QWidget {
 public:
  explicit LaunchAtLoginSwitch(LaunchAtLogin& launchAtLogin, QWidget* parent = nullptr);

 private:
  void changed(bool on);

  LaunchAtLogin& launchAtLogin_;
  QCheckBox* box_;
  QLabel* problem_;
};

}  // namespace tilora
