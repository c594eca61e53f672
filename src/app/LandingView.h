#pragma once

#include <functional>
#include <memory>

#include "platform/DesktopReport.h"
#include "platform/Geometry.h"
#include "preferences/PreferenceLinks.h"

namespace tilora {

// The first-run window's pages, in order.
enum class LandingPage {
  // What Tilora does; "Let's Start".
  welcome = 0,
  // What the desktop has and lacks; "Check Again".
  desktop = 1,
  // The layout hotkey, launch at login, the tray icon; "Next".
  settings = 2,
  // "Skip" or "Start the tutorial".
  tutorial = 3,
};

// The window's title on each page, so that the task bar and screen readers
// tell where the user is.
constexpr const char* landingTitle(LandingPage page) {
  switch (page) {
    case LandingPage::welcome:
      return "Welcome to Tilora";
    case LandingPage::desktop:
      return "Tilora \u2014 Your desktop";
    case LandingPage::settings:
      return "Tilora \u2014 First settings";
    case LandingPage::tutorial:
      return "Tilora \u2014 Tutorial";
  }
  return "Tilora";
}

// The first-run window: a normal managed window of 540×320 showing one page.
// Destroying the view closes the window. Main thread only.
class LandingView {
 public:
  // What a person does to the window.
  struct Intents {
    std::function<void()> letsStart;
    std::function<void()> checkAgain;
    std::function<void()> next;
    std::function<void()> skip;
    std::function<void()> startTutorial;
    // The user closed the window (its close button, the window manager); the
    // owner destroys the view after this.
    std::function<void()> closed;
  };
  // Makes the window, not yet shown, with its content at `frame` (root-window
  // pixels). The settings page works through `links` (settings, shortcuts,
  // key table, launch at login, tray icon), which outlive the window.
  using Factory = std::function<std::unique_ptr<LandingView>(Rect frame, PreferenceLinks& links,
                                                             Intents intents)>;

  virtual ~LandingView() = default;

  // Maps the window, raises it and gives it the focus.
  virtual void show() = 0;
  virtual void showPage(LandingPage page) = 0;
  // What the desktop page tells.
  virtual void showDesktop(const DesktopReport& report) = 0;
};

}  // namespace tilora
