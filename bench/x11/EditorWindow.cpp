/*
 * Opens and restores the test-client window that the benches move. openNow and prepare give the
 * test client an option string built from kStart, mapped or unmapped. open waits until the
 * FrameWatcher knows the window's decoration, and putBack returns the window to kStart and waits
 * until its frame has left the left half. addLeftHalfRuleFor stores a fixed-position rule for one
 * application id.
 */
#include "EditorWindow.h"

#include <cstdint>
#include <stdexcept>
#include <thread>

#include "BenchDesktop.h"
#include "layout/RuleCells.h"
#include "store/RuleClient.h"
#include "store/RuleGrid.h"

namespace tilora::bench {

namespace {

// Bounds both the wait for a frame in open and the wait in putBack.
constexpr std::chrono::seconds kFrameTimeout{5};
constexpr std::chrono::milliseconds kPollInterval{10};
// After the window is put back, for the programs to hear of its new frame.
constexpr std::chrono::milliseconds kAfterPutBack{50};

}  // namespace

namespace {

std::string editorOptions(const std::string& title) {
  const Rect start = EditorWindow::kStart;
  // Example: a kStart at x 100, y 50, sized 800×600 gives geometry=800x600+100+50; class, pid and
  // title come first.
  return "class=editor,Editor pid=self title=" + title +
         " geometry=" + std::to_string(int(start.width)) + "x" + std::to_string(int(start.height)) +
         "+" + std::to_string(int(start.x)) + "+" + std::to_string(int(start.y));
}

}  // namespace

xcb_window_t EditorWindow::openNow(testing::TestClient& client, const std::string& name,
                                   const std::string& title) {
  return client.open(name, editorOptions(title));
}

xcb_window_t EditorWindow::prepare(testing::TestClient& client, const std::string& name,
                                   const std::string& title) {
  // Same options with " unmapped" appended, so the window exists but is not yet shown.
  return client.open(name, editorOptions(title) + " unmapped");
}

void EditorWindow::addLeftHalfRuleFor(CoreDataUtils& store, const std::string& applicationId) {
  const RuleGrid grid{.column = 1, .row = 0};
  RuleClient::live(store).addRuleByBundleID(kFixedPositionMode, grid.column, grid.row,
                                            grid.encode({grid.cellAt(0, 0)}), false, false,
                                            applicationId);
}

EditorWindow EditorWindow::open(testing::TestClient& client, FrameWatcher& watcher,
                                const std::string& name) {
  const xcb_window_t id = openNow(client, name);
  const auto deadline = Clock::now() + kFrameTimeout;
  while (Clock::now() < deadline) {
    // decorationOf yields a value only once the window is framed; otherwise this throws after
    // kFrameTimeout.
    if (auto decoration = watcher.decorationOf(id)) return {id, *decoration};
    std::this_thread::sleep_for(kPollInterval);
  }
  throw std::runtime_error("Openbox did not frame " + name);
}

void EditorWindow::putBack(X11Connection& x, FrameWatcher& watcher) const {
  const std::uint32_t values[] = {std::uint32_t(kStart.x), std::uint32_t(kStart.y),
                                  std::uint32_t(kStart.width), std::uint32_t(kStart.height)};
  // The client window is configured directly, so a managed window turns this into a configure
  // request that the window manager answers.
  xcb_configure_window(x.raw(), id,
                       XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                           XCB_CONFIG_WINDOW_HEIGHT,
                       values);
  // sync makes the request reach the server before the watch below starts.
  x.sync();
  const auto deadline = Clock::now() + kFrameTimeout;
  // Waits only while the frame is still exactly the left half; a frame anywhere else ends it at
  // once, and at the timeout it returns without error.
  while (watcher.frameOf(id) == BenchDesktop::kLeftHalf && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // The fixed pause runs even when the frame left the left half immediately.
  std::this_thread::sleep_for(kAfterPutBack);
}

}  // namespace tilora::bench
