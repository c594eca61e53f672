#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arch/Scheduler.h"
#include "platform/sim/SimApplication.h"
#include "platform/sim/SimEventQueue.h"
#include "platform/sim/SimHotkeyRegistrar.h"
#include "platform/sim/SimKeyEventTap.h"
#include "platform/sim/SimScreenLayout.h"
#include "platform/sim/SimScreenServices.h"
#include "platform/sim/SimTrust.h"
#include "platform/sim/SimWindow.h"
#include "platform/sim/SimWindowFrames.h"
#include "platform/sim/SimWindowObservation.h"
#include "platform/sim/SimWorkspace.h"

namespace tilora {

// A whole desktop in memory: screens, applications, windows, spaces, the keyboard
// and every platform interface over them, on the caller's main queue.
//
// The scripting methods below are the user's doing (or another program's): their
// events carry external = true. Changes made through frames() are this program's
// own and carry external = false. Every change is announced to the observation
// subscribers on a later turn of the main queue, in the order of the changes; a
// change that changes nothing is not announced. Frames are in program coordinates
// (origin at the primary screen's top-left corner), screens in root-window
// coordinates. Main thread only, except for keyTap().
class SimDesktop {
 public:
  using ApplicationPtr = std::shared_ptr<SimApplication>;
  using WindowPtr = std::shared_ptr<SimWindow>;

  explicit SimDesktop(Scheduler& scheduler);
  SimDesktop(const SimDesktop&) = delete;
  SimDesktop& operator=(const SimDesktop&) = delete;

  // Screens. The first one added is the primary screen until it is removed.
  // Windows stay where they are on the root window when the primary screen
  // changes, so their program coordinates follow.
  std::shared_ptr<SimScreen> addScreen(const ScreenSpec& spec);
  // A screen the observation layer reports with no native screen behind it.
  std::shared_ptr<SimScreen> addTrackedScreen(Rect applicationFrame);
  void changeScreen(ScreenId id, Rect frame, std::optional<Rect> visibleFrame = std::nullopt);
  void removeScreen(ScreenId id);
  // Pins the main screen (none: no main screen). Unpinned, it is the screen
  // sharing the most area with the focused window, if any.
  void setMainScreen(std::optional<ScreenId> id);

  // Applications. Launching does not activate: focus() or activate() does.
  ApplicationPtr launchApplication(std::optional<std::string> bundleId, LaunchOptions options = {});
  void activate(const ApplicationPtr& application);
  // Closes the application's windows (each announced destroyed), then announces
  // the termination; a front-most application leaves no front-most one.
  void terminate(const ApplicationPtr& application);

  // Windows, of running applications. A window opened on the current space is
  // announced as created; it becomes its application's main window when the
  // application is front-most or has no main window yet. A window opened on
  // another space stays unknown, and unannounced, until that space is switched to.
  WindowPtr openWindow(const ApplicationPtr& application, std::string title, Rect frame,
                       WindowOptions options = {});
  // A window its program makes and prepares before it shows it: announced as
  // appearing and not known until showWindow() announces it as created, as
  // openWindow() does.
  WindowPtr prepareWindow(const ApplicationPtr& application, std::string title, Rect frame);
  void showWindow(const WindowPtr& window);
  // The size is held to the window's minimum size.
  void moveWindow(const WindowPtr& window, Rect frame);
  void setTitle(const WindowPtr& window, std::string title);
  // Full screen covers the window's screen; leaving it restores the frame.
  void setFullscreen(const WindowPtr& window, bool fullscreen);
  void closeWindow(const WindowPtr& window);
  // Activates the window's application and makes the window its main window,
  // switching to the window's space first when it is on another one.
  void focus(const WindowPtr& window);
  // Windows of that space not known before become known (no created event for
  // them), then spaceChanged is announced.
  void switchSpace(int space);

  void subscribe(ObservationHandlers handlers) { events_.subscribe(std::move(handlers)); }

  // Open windows known to the observation layer, in the order they became known.
  const std::vector<WindowPtr>& knownWindows() const { return known_; }
  const ApplicationPtr& frontmostApplication() const { return frontmost_; }
  std::vector<ApplicationPtr> runningApplications() const;
  const std::vector<std::shared_ptr<SimScreen>>& screens() const { return screens_.screens(); }
  std::vector<NativeScreen> nativeScreens() const { return screens_.nativeScreens(); }
  std::optional<NativeScreen> mainScreen() const;
  int currentSpace() const { return currentSpace_; }

  SimWindowObservation& observation() { return observation_; }
  SimWindowFrames& frames() { return frames_; }
  SimScreenServices& screenServices() { return screenServices_; }
  SimTrust& trust() { return trust_; }
  SimKeyEventTap& keyTap() { return keyTap_; }
  SimHotkeyRegistrar& hotkeys() { return hotkeys_; }
  SimWorkspace& workspace() { return workspace_; }

 private:
  friend class SimWindowFrames;

  // Lookups of the handles the program holds; null when not of this desktop.
  WindowPtr find(const TrackedWindow& window) const;
  // A window prepared and not shown yet.
  WindowPtr findAppearing(const TrackedWindow& window) const;
  ApplicationPtr find(const TrackedApplication& application) const;
  bool isKnown(const SimWindow& window) const;

  void setFrame(const WindowPtr& window, Rect frame, bool external);
  void changeFullscreen(const WindowPtr& window, bool fullscreen, bool external);
  void makeFrontmost(const ApplicationPtr& application);
  void makeMain(const WindowPtr& window);
  void makeKnown(const WindowPtr& window);
  void destroy(const WindowPtr& window);
  // Runs `change` (true when it changed anything), keeps the windows in place on
  // the root window and announces the new screen layout.
  void rearrangeScreens(const std::function<bool()>& change);
  Rect fullFrameOf(const SimWindow& window) const;

  SimEventQueue events_;
  SimScreenLayout screens_;
  std::vector<ApplicationPtr> applications_;
  std::vector<WindowPtr> known_;
  // Open windows on spaces not visited since they opened.
  std::vector<WindowPtr> unknown_;
  std::vector<WindowPtr> appearing_;
  ApplicationPtr frontmost_;
  int currentSpace_ = 1;
  bool mainScreenPinned_ = false;
  std::optional<ScreenId> pinnedMainScreen_;

  SimWindowObservation observation_;
  SimWindowFrames frames_;
  SimScreenServices screenServices_;
  SimTrust trust_;
  SimKeyEventTap keyTap_;
  SimHotkeyRegistrar hotkeys_;
  SimWorkspace workspace_;
};

}  // namespace tilora
