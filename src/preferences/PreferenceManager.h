#pragma once

#include <memory>
#include <optional>

#include "arch/ReleaseLater.h"
#include "platform/Geometry.h"
#include "platform/Screens.h"
#include "preferences/PreferenceEnvironment.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "preferences/PreferenceType.h"
#include "preferences/PreferenceWindowView.h"

namespace tilora {

// Opens the preference window, one at a time, each with a preference store of
// its own on the live clients; closing the window drops its store and every
// answer the store still awaited. The window's panes reach its store through
// `PreferenceLinks::store`, set while the window is open. Created once. Main
// thread only.
class PreferenceManager {
 public:
  struct Links {
    // Where the main screen is.
    ScreenServices& screens;
    // Every window's store starts with a copy.
    PreferenceEnvironment environment;
    PreferenceLinks panes;
    PreferenceWindowView::Factory makeWindow;
  };

  explicit PreferenceManager(Links links);
  ~PreferenceManager();
  PreferenceManager(const PreferenceManager&) = delete;
  PreferenceManager& operator=(const PreferenceManager&) = delete;

  // Opens a new window on `pane`, closing the open one first. No window opens
  // when the factory makes none.
  void show(PreferenceType pane);
  void close();
  bool isOpen() const { return open_.has_value(); }
  // The open window's store; null while no window is open.
  PreferenceStore* store() { return open_ ? open_->store.get() : nullptr; }

  // Where a new window's content goes: the middle three fifths of the main
  // screen's visible frame (root-window pixels), or 288,192 864×576 without a
  // main screen.
  static Rect windowFrame(const std::optional<NativeScreen>& mainScreen);

 private:
  // The view goes before its store.
  struct OpenWindow {
    std::unique_ptr<PreferenceStore> store;
    std::unique_ptr<PreferenceWindowView> view;
  };

  // The user closed the window. It calls from within itself, so it is
  // destroyed on the next turn of the main queue; it is closed at once.
  void windowClosed();

  Links links_;
  std::optional<OpenWindow> open_;
  ReleaseLater<std::optional<OpenWindow>> closing_{links_.environment.mainQueue};
};

}  // namespace tilora
