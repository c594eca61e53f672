#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"
#include "support/TempDir.h"
#include "x11/support/ChildProcess.h"
#include "x11/support/WindowManager.h"
#include "x11/support/XServer.h"

namespace tilora::bench {

// A private desktop for one measurement: Xvfb (2560×1600) with Openbox on the
// X11 tests' rc.xml, plus the key bindings and application settings given, and a temporary folder
// that the programs under measurement keep their files in. Openbox reads a config file of the
// desktop's own.
class BenchDesktop {
 public:
  // The left half of the screen, as an outer frame.
  static constexpr Rect kLeftHalf{0, 0, testing::XServer::kWidth / 2, testing::XServer::kHeight};

  // `keybinds`: <keybind> elements for Openbox's <keyboard> section;
  // `applications`: <application> elements for its <applications> section.
  explicit BenchDesktop(const std::string& keybinds = "", const std::string& applications = "");
  // The same desktop with another window manager, in its default configuration.
  explicit BenchDesktop(testing::WindowManager manager);

  const std::string& display() const { return server_.display(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }
  const std::filesystem::path& folder() const { return folder_.path(); }

  // `count` applications org.example.Bench<i> in the data folder Tilora reads
  // desktop entries from, each entry with the line `extraLine(i)`.
  void installApplications(int count, const std::function<std::string(int)>& extraLine) const;

 private:
  void startOpenbox(const std::string& keybinds, const std::string& applications);
  void waitUntilManaging();

  testing::XServer server_;
  testing::TempDir folder_;
  std::unique_ptr<testing::ChildProcess> openbox_;
};

}  // namespace tilora::bench
