#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "app/LandingView.h"
#include "arch/Cancellable.h"
#include "arch/ReleaseLater.h"
#include "arch/Scheduler.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "platform/Trust.h"
#include "preferences/PreferenceLinks.h"
#include "store/Settings.h"

namespace tilora {

// The first-run window's owner. Shown on the first start, to greet the user
// and record the layout hotkey, and whenever the desktop is not suitable yet
// (no window manager): the desktop page looks again every second and moves on
// by itself once it is. Closing the window runs the start-up's completion
// once when the desktop is suitable, and quits otherwise. Created once. Main
// thread only.
class LandingManager {
 public:
  static constexpr double kPollInterval = 1.0;
  static constexpr Size kWindowSize{540, 320};

  struct Links {
    Trust& trust;
    Scheduler& mainQueue;
    Settings& settings;
    // Where the main screen is.
    ScreenServices& screens;
    // What the settings page changes.
    PreferenceLinks pages;
    // Loads the stored hotkeys into the shortcut store, so the settings
    // page's recorder shows the layout hotkey.
    std::function<void()> loadShortcuts;
    std::function<void()> showPreferences;
    // Empty while there is no tutorial: "Start the tutorial" only closes.
    std::function<void()> showTutorial;
    std::function<void()> quit;
    LandingView::Factory makeWindow;
  };

  explicit LandingManager(Links links);
  ~LandingManager();
  LandingManager(const LandingManager&) = delete;
  LandingManager& operator=(const LandingManager&) = delete;

  // Opens the window on the welcome page, or on the desktop page when the
  // first run was made before, keeping `completion` for its closing; raises
  // the open window instead when there is one.
  void show(bool requestedBefore, std::function<void()> completion);
  bool isOpen() const { return view_ != nullptr; }
  std::optional<LandingPage> page() const;

  // Where the window goes: 540×320 centred on the main screen's visible
  // frame and 100 px above its middle (root-window pixels); 450,220 540×320
  // without a main screen.
  static Rect windowFrame(const std::optional<NativeScreen>& mainScreen);

 private:
  LandingView::Intents intents();
  // Shows `page`; the desktop page records that the first run was made and
  // looks at the desktop, the settings page loads the hotkeys first.
  void goTo(LandingPage page);
  // Looks at the desktop and tells the page; moves on when it is suitable,
  // and looks again a poll interval later when not. Only on the desktop page.
  void checkDesktop();
  // Closes the window, then runs `next` on the main queue when the start-up
  // went on.
  void closeThen(const std::function<void()>& next);
  // The window closes: it is dropped on the next turn of the main queue (it
  // may be calling from within itself); the completion runs once when the
  // desktop is suitable, and the program quits otherwise. False when it quits.
  bool finish();

  Links links_;
  std::unique_ptr<LandingView> view_;
  ReleaseLater<std::unique_ptr<LandingView>> closing_{links_.mainQueue};
  std::function<void()> completion_;
  std::optional<LandingPage> page_;
  Cancellable pollTask_;
};

}  // namespace tilora
