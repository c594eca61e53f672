#pragma once

#include <array>
#include <string>
#include <vector>

namespace tilora::testing {

// The window managers the X11 tests run, each in its default configuration
// (Openbox with the tests' rc.xml).
enum class WindowManager { openbox, xfwm4, fluxbox, icewm, metacity };

inline constexpr std::array kWindowManagers{WindowManager::openbox, WindowManager::xfwm4,
                                            WindowManager::fluxbox, WindowManager::icewm,
                                            WindowManager::metacity};

// Its program's name.
std::string nameOf(WindowManager manager);
// The command that starts it.
std::vector<std::string> commandOf(WindowManager manager);
// Whether it reads its settings over a session bus (xfwm4, from xfconf).
inline bool needsSessionBus(WindowManager manager) {
  return manager == WindowManager::xfwm4;
}

}  // namespace tilora::testing
