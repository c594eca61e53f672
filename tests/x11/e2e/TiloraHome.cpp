/*
 * Makes a temporary home of five XDG folders, with the runtime folder closed to all but its owner,
 * and by default a settings file marking the first run done. program() points the program's XDG
 * variables at those folders, and the path accessors name the files the program keeps beneath
 * them.
 */
#include "x11/e2e/TiloraHome.h"

#include <fstream>

namespace tilora::testing {

namespace {

// Each name becomes a folder of the home, matched one-to-one by an XDG variable in program().
constexpr const char* kFolders[] = {"config", "data", "state", "cache", "runtime"};

}  // namespace

TiloraHome::TiloraHome(FirstRun firstRun) {
  for (const char* name : kFolders) std::filesystem::create_directory(folder_ / name);
  // Qt insists on a runtime folder that only its user may enter.
  std::filesystem::permissions(folder_ / "runtime", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  if (firstRun == FirstRun::done) {
    std::filesystem::create_directory(folder_ / "config" / "tilora");
    // FirstRun::ahead writes neither config/tilora nor this file.
    std::ofstream(defaultsFile()) << R"({"hasRequestdPromission": true})" << '\n';
  }
}

ChildProcess::Options TiloraHome::program(const std::string& display) const {
  // The shell gets TILORA_PROGRAM as $0. `exec` replaces the shell with the program, so the child
  // is the program itself, and 2>&1 sends its standard error into the standard output the child
  // process reads.
  return {.arguments = {"sh", "-c", "exec \"$0\" 2>&1", TILORA_PROGRAM},
          .environment = {{"DISPLAY", display},
                          {"QT_QPA_PLATFORM", "xcb"},
                          {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                          {"XDG_DATA_HOME", (folder_ / "data").string()},
                          {"XDG_STATE_HOME", (folder_ / "state").string()},
                          {"XDG_CACHE_HOME", (folder_ / "cache").string()},
                          {"XDG_RUNTIME_DIR", (folder_ / "runtime").string()},
                          // No session bus: the tray icon goes to the X11 tray.
                          {"DBUS_SESSION_BUS_ADDRESS", ""}},
          .talk = true};
}

std::filesystem::path TiloraHome::storeFile() const {
  return folder_ / "data" / "tilora" / "Tilora3.sqlite";
}

std::filesystem::path TiloraHome::defaultsFile() const {
  return folder_ / "config" / "tilora" / "defaults.json";
}

std::filesystem::path TiloraHome::socketFile() const {
  return folder_ / "runtime" / "tilora.socket";
}

}  // namespace tilora::testing
