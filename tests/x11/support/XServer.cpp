#include "x11/support/XServer.h"

#include <poll.h>

#include <chrono>
#include <sstream>
#include <stdexcept>

#include "platform/x11/X11Connection.h"
#include "platform/x11/X11WindowManager.h"

namespace tilora::testing {

namespace {

constexpr std::chrono::seconds kStartTimeout{10};
constexpr int kDisplayDescriptor = 3;

}  // namespace

XServer::XServer(std::vector<std::string> extraArguments) {
  std::vector<std::string> arguments{
      "Xvfb",     "-displayfd", std::to_string(kDisplayDescriptor),
      "-noreset", "-nolisten",  "tcp",
      "-screen",  "0",          std::to_string(kWidth) + "x" + std::to_string(kHeight) + "x24"};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  server_ = std::make_unique<ChildProcess>(
      ChildProcess::Options{.arguments = arguments, .reportDescriptor = kDisplayDescriptor});
  auto number = server_->readReport(kStartTimeout);
  if (!number) throw std::runtime_error("Xvfb did not report its display");
  display_ = ":" + *number;
}

XServer::~XServer() {
  windowManager_.reset();
  server_.reset();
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

void XServer::startWindowManager() {
  auto connection = X11Connection::open(display_);
  if (!connection) throw std::runtime_error("cannot connect to " + display_);
  // Openbox announces itself by setting _NET_SUPPORTING_WM_CHECK on the root window.
  connection->selectRootEvents(XCB_EVENT_MASK_PROPERTY_CHANGE);
  windowManager_ = std::make_unique<ChildProcess>(
      ChildProcess::Options{.arguments = {"openbox", "--config-file", TILORA_OPENBOX_RC},
                            .environment = {{"DISPLAY", display_}}});
  const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
  while (!X11WindowManager::find(*connection)) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("Openbox did not start");
    // Events read while asking are already queued: look again before waiting.
    if (connection->dispatchPendingEvents() > 0) continue;
    pollfd waiting{connection->fileDescriptor(), POLLIN, 0};
    poll(&waiting, 1, static_cast<int>(left.count()));
  }
}

}  // namespace tilora::testing
