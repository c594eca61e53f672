#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "arch/ReleaseLater.h"
#include "layout/ScreenFrames.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/WindowObservation.h"
#include "preferences/PreferenceEnvironment.h"
#include "preferences/QuickConfigView.h"
#include "store/AppCatalogue.h"

namespace tilora {

// Opens the quick-config panel for a window, at most one at a time, and saves
// its rule through a preference store made for that one write. Created once.
// Main thread only.
class QuickConfigManager {
 public:
  struct Links {
    // Where the main screen is.
    ScreenServices& screens;
    // The window's screen and its frame on it.
    const ScreenFrames& frames;
    const AppCatalogue& catalogue;
    // Save's store starts with a copy.
    PreferenceEnvironment environment;
    // Closes the preference window, if it is open.
    std::function<void()> closePreferences;
    QuickConfigView::Factory makePanel;
  };

  explicit QuickConfigManager(Links links);
  ~QuickConfigManager();
  QuickConfigManager(const QuickConfigManager&) = delete;
  QuickConfigManager& operator=(const QuickConfigManager&) = delete;

  // Closes the preference window and any open panel, then opens a panel that
  // proposes the grid the window fills now. No panel opens for a window
  // without an application id, whose application cannot be looked up or whose
  // screen cannot be found, nor when the factory makes none.
  void show(const WindowRef& window);
  void close();
  bool isOpen() const { return view_ != nullptr; }

  // Where the panel goes: 540 × 320, centred across the main screen's visible
  // frame and 100 pixels above its middle (root-window pixels); 450,220
  // without a main screen.
  static Rect panelFrame(const std::optional<NativeScreen>& mainScreen);

 private:
  std::optional<QuickConfigModel> modelFor(const TrackedWindow& window) const;
  void save(const PreferenceActions::AddRuleByBundleID& rule);
  // Cancel or the close button. The panel calls from within itself, so it is
  // destroyed on the next turn of the main queue.
  void panelClosed();

  Links links_;
  std::unique_ptr<QuickConfigView> view_;
  ReleaseLater<std::unique_ptr<QuickConfigView>> closing_{links_.environment.mainQueue};
};

}  // namespace tilora
