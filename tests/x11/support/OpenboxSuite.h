#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "x11/support/TestClient.h"
#include "x11/support/X11TestDesktop.h"
#include "x11/support/XServer.h"

namespace tilora::testing {

// A suite on one Xvfb with Openbox: the server lives as long as the suite, each
// test gets a started desktop of its own and a test client to open windows with.
class OpenboxSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server = std::make_unique<XServer>();
    server->startWindowManager();
  }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    state = desktop.start();
    ASSERT_TRUE(state);
  }

  // Opens a window and waits until observation knows it.
  WindowRef open(const std::string& name, const std::string& options) {
    const auto id = client.open(name, options);
    WindowRef window;
    EXPECT_TRUE(desktop.waitUntil([&] { return (window = knownWindow(*state, id)) != nullptr; }));
    return window;
  }

  static inline std::unique_ptr<XServer> server;
  X11TestDesktop desktop{server->display()};
  std::shared_ptr<ObservationState> state;
  TestClient client{server->display()};
};

}  // namespace tilora::testing
