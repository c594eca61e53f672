#include "EditorWindow.h"

#include <stdexcept>
#include <thread>

#include "layout/RuleCells.h"
#include "store/RuleClient.h"
#include "store/RuleGrid.h"

namespace tilora::bench {

namespace {

constexpr std::chrono::seconds kFrameTimeout{5};
constexpr std::chrono::milliseconds kPollInterval{10};

}  // namespace

xcb_window_t EditorWindow::openNow(testing::TestClient& client, const std::string& name) {
  const std::string geometry = std::to_string(int(kStart.width)) + "x" +
                               std::to_string(int(kStart.height)) + "+" +
                               std::to_string(int(kStart.x)) + "+" + std::to_string(int(kStart.y));
  return client.open(name, "class=editor,Editor pid=self title=" + name + " geometry=" + geometry);
}

void EditorWindow::addLeftHalfRule(CoreDataUtils& store) {
  const RuleGrid grid{.column = 1, .row = 0};
  RuleClient::live(store).addRuleByBundleID(kFixedPositionMode, grid.column, grid.row,
                                            grid.encode({grid.cellAt(0, 0)}), false, false,
                                            kApplicationId);
}

EditorWindow EditorWindow::open(testing::TestClient& client, FrameWatcher& watcher,
                                const std::string& name) {
  const xcb_window_t id = openNow(client, name);
  const auto deadline = Clock::now() + kFrameTimeout;
  while (Clock::now() < deadline) {
    if (auto decoration = watcher.decorationOf(id)) return {id, *decoration};
    std::this_thread::sleep_for(kPollInterval);
  }
  throw std::runtime_error("Openbox did not frame " + name);
}

}  // namespace tilora::bench
