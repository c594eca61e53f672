/*
 * Starts the window manager for a bench desktop and blocks until it really manages windows.
 * Openbox runs on a copy of the tests' rc.xml whose empty keyboard and applications elements are
 * filled with the caller's XML, written into the desktop's temporary folder. Other window managers
 * are started by the X server helper. waitUntilManaging then polls, first for the manager to
 * announce itself, then for a probe window to appear in and then leave the client list.
 * installApplications writes desktop entries under the folder's no-data-dirs/applications.
 */
#include "BenchDesktop.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora::bench {

namespace {

// Applies to each of waitUntilManaging's three waits separately, so the whole start can take up to
// three times this.
constexpr std::chrono::seconds kStartTimeout{10};
constexpr std::chrono::milliseconds kPollInterval{20};

// Polls `condition` until it holds; false when it does not within the start timeout.
template <typename Condition>
bool pollUntil(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!condition()) {
    // The condition is checked again after every sleep; one that holds on the first call never
    // sleeps.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(kPollInterval);
  }
  return true;
}

// Puts `content` into the empty element <section/> of the tests' rc.xml.
void fillSection(std::string& rc, const std::string& section, const std::string& content) {
  // Only the self-closing form matches: a section written with separate open and close tags, or
  // with attributes, throws below.
  const std::string empty = "<" + section + "/>";
  const auto at = rc.find(empty);
  if (at == std::string::npos) {
    throw std::runtime_error("the tests' rc.xml has no " + empty);
  }
  // Only the first match is replaced; the filled element keeps the section's name on both tags.
  rc.replace(at, empty.size(), "<" + section + ">" + content + "</" + section + ">");
}

}  // namespace

BenchDesktop::BenchDesktop(const std::string& keybinds, const std::string& applications) {
  startOpenbox(keybinds, applications);
  waitUntilManaging();
}

BenchDesktop::BenchDesktop(testing::WindowManager manager) {
  if (manager == testing::WindowManager::openbox) {
    // Empty strings turn both placeholders into empty elements, so rc.xml alone configures
    // Openbox.
    startOpenbox("", "");
  } else {
    server_.startWindowManager(manager);
  }
  waitUntilManaging();
}

void BenchDesktop::startOpenbox(const std::string& keybinds, const std::string& applications) {
  std::string rc = testing::readFile(TILORA_OPENBOX_RC);
  fillSection(rc, "keyboard", keybinds);
  fillSection(rc, "applications", applications);
  const auto rcFile = folder_ / "openbox-rc.xml";
  testing::writeFile(rcFile, rc);
  openbox_ = std::make_unique<testing::ChildProcess>(testing::ChildProcess::Options{
      .arguments = {"openbox", "--config-file", rcFile.string()},
      .environment = {{"DISPLAY", display()},
                      {"XDG_DATA_DIRS", "/usr/local/share:/usr/share"},
                      {"XDG_CONFIG_DIRS", "/etc/xdg"}}});
}

void BenchDesktop::waitUntilManaging() {
  auto connection = X11Connection::open(display());
  if (!connection) throw std::runtime_error("cannot connect to " + display());
  // find may succeed while the manager is still starting up, hence the probe below.
  if (!pollUntil([&] { return X11WindowManager::find(*connection).has_value(); })) {
    throw std::runtime_error("the window manager did not start");
  }
  // A window manager announces itself before it takes windows in: map a probe
  // until it is listed.
  const xcb_window_t probe = xcb_generate_id(connection->raw());
  xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, probe, connection->root(), 0, 0, 10,
                    10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  auto listed = [&] {
    // The map is repeated on every poll; the probe counts only once the manager's own client list
    // names it.
    xcb_map_window(connection->raw(), probe);
    auto clients = x11clients::clientList(*connection);
    return std::find(clients.begin(), clients.end(), probe) != clients.end();
  };
  if (!pollUntil(listed)) throw std::runtime_error("the window manager does not manage windows");
  // Destroying the probe and waiting for it to leave the list means later reads of the list see
  // only the bench's windows.
  xcb_destroy_window(connection->raw(), probe);
  auto gone = [&] {
    auto clients = x11clients::clientList(*connection);
    return std::find(clients.begin(), clients.end(), probe) == clients.end();
  };
  if (!pollUntil(gone)) throw std::runtime_error("the window manager keeps a destroyed window");
}

void BenchDesktop::installApplications(int count,
                                       const std::function<std::string(int)>& extraLine) const {
  // *this / name joins onto the temporary folder through operator/.
  const auto applications = *this / "no-data-dirs" / "applications";
  std::filesystem::create_directories(applications);
  for (int i = 0; i < count; ++i) {
    // Files run from org.example.Bench0 to Bench<count-1>; a count of zero or less writes none,
    // and an existing file of the same name is overwritten.
    std::ofstream entry(applications / ("org.example.Bench" + std::to_string(i) + ".desktop"));
    // extraLine is called once per entry and its result becomes the last line; Exec=true names a
    // command that exits at once.
    entry << "[Desktop Entry]\nType=Application\nName=Bench application " << i << "\nExec=true\n"
          << extraLine(i) << "\n";
  }
}

}  // namespace tilora::bench
