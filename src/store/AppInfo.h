#pragma once

#include <string>

namespace tilora {

// One entry of the application catalogue, identified by `bundleID`.
struct AppInfo {
  // The application's identifier: on Linux its desktop-file id as GIO reports
  // it, ".desktop" suffix included ("org.gnome.TextEditor.desktop"). The
  // window system reports running applications under the same id.
  std::string bundleID;
  // The display name; empty when the application's entry gives none.
  std::string name;

  bool operator==(const AppInfo&) const = default;
};

}  // namespace tilora
