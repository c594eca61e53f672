/*
 * Sets up the five XDG folders under a root, either a temporary folder the object owns or a given
 * path. It builds ChildProcess options that start the program through sh, with standard error
 * joined to standard output. program sets the display and Qt platform variables, adds the XDG
 * variables and empties the session bus address. command reuses those options and swaps the shell
 * script so extra arguments reach the program.
 */
#include "x11/support/TiloraHome.h"

#include <fstream>

namespace tilora::testing {

namespace {

constexpr const char* kFolders[] = {"config", "data", "state", "cache", "runtime"};

}  // namespace

// temporary_ is declared before root_, so it is built first and root_ can take its path.
TiloraHome::TiloraHome(FirstRun firstRun) : temporary_(std::in_place), root_(temporary_->path()) {
  makeFolders(firstRun);
}

TiloraHome::TiloraHome(std::filesystem::path root, FirstRun firstRun) : root_(std::move(root)) {
  makeFolders(firstRun);
}

void TiloraHome::makeFolders(FirstRun firstRun) const {
  // create_directories leaves existing folders alone, so a reused root keeps its contents.
  for (const char* name : kFolders) std::filesystem::create_directories(root_ / name);
  // Qt insists on a runtime folder that only its user may enter.
  std::filesystem::permissions(root_ / "runtime", std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);
  // An existing settings file is left untouched, and with FirstRun::ahead none is written.
  if (firstRun == FirstRun::done && !std::filesystem::exists(defaultsFile())) {
    std::filesystem::create_directories(defaultsFile().parent_path());
    std::ofstream(defaultsFile()) << R"({"hasRequestdPromission": true})" << '\n';
  }
}

ChildProcess::Options TiloraHome::program(const std::string& display) const {
  // sh takes the program path as $0; exec replaces the shell, so the child's process id is the
  // program's and ChildProcess's SIGTERM reaches the program itself.
  ChildProcess::Options options{.arguments = {"sh", "-c", "exec \"$0\" 2>&1", TILORA_PROGRAM},
                                .environment = {{"DISPLAY", display}, {"QT_QPA_PLATFORM", "xcb"}},
                                .talk = true};
  for (auto& variable : environment()) options.environment.push_back(std::move(variable));
  // No session bus: the tray icon goes to the X11 tray.
  options.environment.emplace_back("DBUS_SESSION_BUS_ADDRESS", "");
  return options;
}

ChildProcess::Options TiloraHome::command(const std::string& display,
                                          const std::vector<std::string>& arguments) const {
  ChildProcess::Options options = program(display);
  // Index 2 is the shell script; "$@" passes the arguments appended after $0, e.g. {"status"} runs
  // the program with the argument status.
  options.arguments[2] = "exec \"$0\" \"$@\" 2>&1";
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  return options;
}

std::vector<std::pair<std::string, std::string>> TiloraHome::environment() const {
  return {{"XDG_CONFIG_HOME", (root_ / "config").string()},
          {"XDG_DATA_HOME", (root_ / "data").string()},
          {"XDG_STATE_HOME", (root_ / "state").string()},
          {"XDG_CACHE_HOME", (root_ / "cache").string()},
          {"XDG_RUNTIME_DIR", (root_ / "runtime").string()}};
}

std::filesystem::path TiloraHome::storeFile() const {
  return root_ / "data" / "tilora" / "Tilora3.sqlite";
}

std::filesystem::path TiloraHome::defaultsFile() const {
  return root_ / "config" / "tilora" / "defaults.json";
}

std::filesystem::path TiloraHome::socketFile() const {
  return root_ / "runtime" / "tilora" / "tilora.socket";
}

}  // namespace tilora::testing
