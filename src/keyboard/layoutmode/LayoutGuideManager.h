#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "arch/Scheduler.h"
#include "arch/Store.h"
#include "keyboard/layoutmode/GuideWindowLink.h"
#include "keyboard/layoutmode/LayoutGuideAction.h"
#include "keyboard/layoutmode/LayoutGuideReducer.h"
#include "keyboard/layoutmode/LayoutGuideState.h"
#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/Geometry.h"

namespace tilora {

// Owns the layout guide: its store and, while the guide is on screen, its
// window. The shortcut store creates, shows and hides it; the window event
// dispatch tells it the front-most window's working group. Created once and
// kept for the life of the process. Main thread only.
class LayoutGuideManager : public GuideWindowLink {
 public:
  using GuideStore = Store<LayoutGuideState, LayoutGuideAction, LayoutGuideEnvironment>;
  // Makes a new guide window, with a zero frame and a zero mask rectangle.
  using ViewFactory = std::function<std::unique_ptr<LayoutGuideView>()>;

  LayoutGuideManager(ViewFactory makeView, Scheduler& scheduler);
  LayoutGuideManager(const LayoutGuideManager&) = delete;
  LayoutGuideManager& operator=(const LayoutGuideManager&) = delete;

  bool hasWindow() const override { return view_ != nullptr; }
  void createWindow() override;
  void show(std::optional<Rect> cover, std::optional<Rect> mask) override;
  void hide() override;
  void updateWorkingGroupIndex(std::optional<std::int32_t> group) override;

  void send(LayoutGuideAction action) { store_.send(std::move(action)); }
  const LayoutGuideState& state() const { return store_.state(); }

 private:
  ViewFactory makeView_;
  GuideStore store_;
  std::unique_ptr<LayoutGuideView> view_;
};

}  // namespace tilora
