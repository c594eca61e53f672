#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora::testing {

// Opens a window with the test client and waits until observation knows it.
inline WindowRef openKnownWindow(X11TestDesktop& desktop, const ObservationState& state,
                                 TestClient& client, const std::string& name,
                                 const std::string& options) {
  const auto id = client.open(name, options);
  WindowRef window;
  EXPECT_TRUE(desktop.waitUntil([&] { return (window = knownWindow(state, id)) != nullptr; }));
  return window;
}

// The server's one monitor, as Xvfb makes it.
struct OneMonitor {
  static std::vector<std::string> monitors() { return {}; }
};

// Two monitors side by side: the primary L (1600×1000) and R (960×600) to its
// right, top-aligned.
struct SideBySideMonitors {
  static std::vector<std::string> monitors() {
    return {"*L 1600/400x1000/250+0+0 screen", "R 960/240x600/150+1600+0 none"};
  }
};

// A suite on one Xvfb with Openbox and the given monitors: the server lives as
// long as the suite; each test gets a desktop of its own, not yet started.
template <typename Monitors>
class OpenboxServerOn : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XServer>();
    if (const auto monitors = Monitors::monitors(); !monitors.empty()) {
      server->setMonitors(monitors);
    }
    server->startWindowManager();
  }
  static void TearDownTestSuite() { server.reset(); }

  static inline std::unique_ptr<XServer> server;
  X11TestDesktop desktop{server->display()};
};

// The same with the desktop started, and a test client to open windows with.
template <typename Monitors>
class OpenboxSuiteOn : public OpenboxServerOn<Monitors> {
 protected:
  void SetUp() override {
    state = this->desktop.start();
    ASSERT_TRUE(state);
  }

  // Opens a window and waits until observation knows it.
  WindowRef open(const std::string& name, const std::string& options) {
    return openKnownWindow(this->desktop, *state, client, name, options);
  }

  std::shared_ptr<ObservationState> state;
  TestClient client{this->server->display()};
};

using OpenboxSuite = OpenboxSuiteOn<OneMonitor>;

}  // namespace tilora::testing
