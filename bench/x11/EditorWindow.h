#pragma once

#include <xcb/xcb.h>

#include <string>

#include "FrameWatcher.h"
#include "platform/Geometry.h"
#include "platform/x11/X11Connection.h"
#include "store/CoreDataUtils.h"
#include "x11/support/TestClient.h"

namespace tilora::bench {

// A window of the test client's "Editor" application (WM_CLASS editor,
// Editor; no desktop entry, so its application id is "Editor"), opened at
// kStart, away from the left half.
struct EditorWindow {
  static constexpr const char* kApplicationId = "Editor";
  static constexpr Rect kStart{700, 300, 600, 400};

  // Opens it and waits until Openbox has framed it.
  static EditorWindow open(testing::TestClient& client, FrameWatcher& watcher,
                           const std::string& name);
  // Opens it without waiting, titled `title` (by default its name).
  static xcb_window_t openNow(testing::TestClient& client, const std::string& name) {
    return openNow(client, name, name);
  }
  static xcb_window_t openNow(testing::TestClient& client, const std::string& name,
                              const std::string& title);
  // Makes it and leaves it unmapped, as a toolkit prepares a window before it
  // shows it; TestClient::show maps it.
  static xcb_window_t prepare(testing::TestClient& client, const std::string& name,
                              const std::string& title);
  // Stores a rule that puts the application's new windows on the left half:
  // fixed position on a grid of one row and two columns, the left cell.
  static void addLeftHalfRule(CoreDataUtils& store) { addLeftHalfRuleFor(store, kApplicationId); }
  // The same rule for another application.
  static void addLeftHalfRuleFor(CoreDataUtils& store, const std::string& applicationId);

  // Moves the window back to kStart, away from the left half, and gives the
  // programs under measurement a moment to hear of it.
  void putBack(X11Connection& x, FrameWatcher& watcher) const;

  xcb_window_t id = 0;
  // What Openbox's frame adds to the client's size.
  Size decoration;
};

}  // namespace tilora::bench
