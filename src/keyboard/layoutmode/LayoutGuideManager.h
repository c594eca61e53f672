#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arch/Scheduler.h"
#include "arch/Store.h"
#include "keyboard/layoutmode/GuideWindowLink.h"
#include "keyboard/layoutmode/LayoutGuideAction.h"
#include "keyboard/layoutmode/LayoutGuideReducer.h"
#include "keyboard/layoutmode/LayoutGuideState.h"
#include "keyboard/layoutmode/LayoutGuideView.h"
#include "platform/Geometry.h"
#include "platform/WindowObservation.h"
#include "store/AppInfo.h"

namespace tilora {

// Owns the layout guide: its store and its window, made once and then only
// shown and hidden. The shortcut store shows and hides it; the window event
// dispatch tells it the front-most window and its working group, so the window
// is up to date before it is shown. Created once and kept for the life of the
// process. Main thread only.
class LayoutGuideManager : public GuideWindowLink {
 public:
  using GuideStore = Store<LayoutGuideState, LayoutGuideAction, LayoutGuideEnvironment>;
  // Makes the guide's window, hidden, with a zero frame and a zero mask rectangle.
  using ViewFactory = std::function<std::unique_ptr<LayoutGuideView>(LayoutGuideView::Intents)>;

  // What the guide reads of the other owners. Each may be left empty: no
  // front-most window, no application known, nothing blocked, no quick config.
  struct Links {
    // The layout store's front-most window; null when there is none.
    std::function<WindowRef()> frontmostWindow;
    // The application catalogue's `lookUpApp`.
    std::function<std::optional<AppInfo>(const std::string& bundleId)> lookUpApp;
    // Applications whose windows layout-mode keys leave alone.
    std::vector<std::string> blockedBundleIds;
    // Opens the quick-config panel for the front-most window.
    std::function<void(WindowRef)> showQuickConfig;
  };

  LayoutGuideManager(ViewFactory makeView, Scheduler& scheduler, Links links = {});
  LayoutGuideManager(const LayoutGuideManager&) = delete;
  LayoutGuideManager& operator=(const LayoutGuideManager&) = delete;

  bool hasWindow() const override { return view_ != nullptr; }
  void createWindow() override;
  void show(std::optional<Rect> cover, std::optional<Rect> mask) override;
  void hide() override;
  void updateWorkingGroupIndex(std::optional<std::int32_t> group) override;
  void frontmostWindowChanged(const WindowRef& window) override;

  void send(LayoutGuideAction action) { store_.send(std::move(action)); }
  const LayoutGuideState& state() const { return store_.state(); }

 private:
  // Names the window's application in the store; the catalogue is asked only
  // when the application differs from the one named last.
  void describe(const WindowRef& window);
  LayoutGuideActions::UpdateFrontmostApp appOf(const WindowRef& window);
  void quickConfigClicked();

  ViewFactory makeView_;
  Links links_;
  GuideStore store_;
  std::unique_ptr<LayoutGuideView> view_;
  // The application named last and what the catalogue said of it.
  std::optional<std::string> describedBundleId_;
  std::optional<AppInfo> describedApp_;
};

}  // namespace tilora
