#include "x11/support/XServer.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/x11/X11ClientProperties.h"
#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kStartTimeout{10};
// Where a child reports its display number or its bus address.
constexpr int kReportDescriptor = 3;
// How long a probe window may wait for Openbox before it is mapped again.
constexpr std::chrono::milliseconds kProbeInterval{500};

}  // namespace

XServer::XServer(std::vector<std::string> extraArguments) {
  std::vector<std::string> arguments{
      "Xvfb",     "-displayfd", std::to_string(kReportDescriptor),
      "-noreset", "-nolisten",  "tcp",
      "-screen",  "0",          std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  server_ = std::make_unique<ChildProcess>(
      ChildProcess::Options{.arguments = arguments, .reportDescriptor = kReportDescriptor});
  auto number = server_->readReport(kStartTimeout);
  if (!number) throw std::runtime_error("Xvfb did not report its display");
  display_ = ":" + *number;
}

// The X server ends first: fluxbox does not end on SIGTERM, but every window
// manager ends with its display.
XServer::~XServer() {
  server_.reset();
  windowManager_.reset();
  bus_.reset();
}

int XServer::run(std::vector<std::string> arguments) const {
  ChildProcess program({.arguments = std::move(arguments), .environment = {{"DISPLAY", display_}}});
  return program.wait();
}

void XServer::setMonitors(const std::vector<std::string>& monitors) const {
  for (const auto& monitor : monitors) {
    std::istringstream words(monitor);
    std::string name, geometry, output;
    words >> name >> geometry >> output;
    if (run({"xrandr", "--setmonitor", name, geometry, output}) != 0) {
      throw std::runtime_error("xrandr --setmonitor " + monitor + " failed");
    }
  }
}

void XServer::replaceMonitor(const std::string& monitor) const {
  std::istringstream words(monitor);
  std::string name, geometry, output;
  words >> name >> geometry >> output;
  if (run({"xrandr", "--delmonitor", name, "--setmonitor", name, geometry, output}) != 0) {
    throw std::runtime_error("xrandr cannot replace " + monitor);
  }
}

void XServer::startWindowManager(WindowManager manager) {
  auto connection = X11Connection::open(display_);
  if (!connection) throw std::runtime_error("cannot connect to " + display_);
  // fluxbox's default style sets a wallpaper with a program that is not
  // installed, and opens a message window about it.
  if (manager == WindowManager::fluxbox) {
    std::filesystem::create_directories(home_ / ".fluxbox");
    writeFile(home_ / ".fluxbox" / "overlay", "background: none\n");
  }
  // A window manager announces itself on the root window, then lists the
  // windows it manages there.
  connection->selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
  windowManager_ = std::make_unique<ChildProcess>(ChildProcess::Options{
      .arguments = commandOf(manager),
      // Its themes come from the system's data folders, whatever a test points XDG at.
      .environment = {
          {"DISPLAY", display_},
          {"HOME", home_.path().string()},
          {"XDG_CONFIG_HOME", (home_ / ".config").string()},
          {"XDG_DATA_DIRS", "/usr/local/share:/usr/share"},
          {"XDG_CONFIG_DIRS", "/etc/xdg"},
          {"DBUS_SESSION_BUS_ADDRESS", needsSessionBus(manager) ? startSessionBus() : ""},
          {"NO_AT_BRIDGE", "1"}}});
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  if (!waitFor(*connection, deadline,
               [&] { return X11WindowManager::find(*connection).has_value(); })) {
    throw std::runtime_error(nameOf(manager) + " did not start");
  }
  waitUntilManaging(*connection, deadline);
}

std::string XServer::startSessionBus() {
  bus_ = std::make_unique<ChildProcess>(
      ChildProcess::Options{.arguments = {"dbus-daemon", "--session", "--nofork",
                                          "--print-address=" + std::to_string(kReportDescriptor)},
                            .reportDescriptor = kReportDescriptor});
  auto address = bus_->readReport(kStartTimeout);
  if (!address) throw std::runtime_error("dbus-daemon did not report its address");
  return *address;
}

void XServer::waitUntilManaging(X11Connection& connection,
                                std::chrono::steady_clock::time_point deadline) {
  // A window manager announces itself before it starts taking windows in, and
  // a window mapped in between stays unmapped: map a probe until it is listed.
  const xcb_window_t probe = xcb_generate_id(connection.raw());
  xcb_create_window(connection.raw(), XCB_COPY_FROM_PARENT, probe, connection.root(), 0, 0, 10, 10,
                    0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
  auto listed = [&] {
    auto clients = x11clients::clientList(connection);
    return std::find(clients.begin(), clients.end(), probe) != clients.end();
  };
  while (!listed()) {
    if (std::chrono::steady_clock::now() > deadline) {
      throw std::runtime_error("the window manager does not manage windows");
    }
    xcb_map_window(connection.raw(), probe);
    waitFor(connection, std::min(deadline, std::chrono::steady_clock::now() + kProbeInterval),
            listed);
  }
  xcb_destroy_window(connection.raw(), probe);
  if (!waitFor(connection, deadline, [&] { return !listed(); })) {
    throw std::runtime_error("the window manager keeps a destroyed window");
  }
}

bool XServer::waitFor(X11Connection& connection, std::chrono::steady_clock::time_point deadline,
                      const std::function<bool()>& condition) {
  while (!condition()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // Events read while asking are already queued: look again before waiting.
    if (connection.dispatchPendingEvents() > 0) continue;
    pollfd waiting{connection.fileDescriptor(), POLLIN, 0};
    poll(&waiting, 1, static_cast<int>(left.count()));
  }
  return true;
}

}  // namespace tilora::testing
