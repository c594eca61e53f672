#pragma once

#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceType.h"

namespace tilora {

// The preference window: a normal, managed, resizable window titled "Tilora
// preferences", with the sidebar of panes and the selected pane. Destroying
// the view closes the window. Main thread only.
class PreferenceWindowView {
 public:
  // What a person does to the window as a whole.
  struct Intents {
    // The user closed the window; the owner destroys the view after this.
    std::function<void()> closed;
  };
  // Makes the window, not yet shown, on `pane`, with its content at `frame`
  // (root-window pixels).
  using Factory = std::function<std::unique_ptr<PreferenceWindowView>(
      PreferenceType pane, Rect frame, PreferenceLinks& links, Intents intents)>;

  virtual ~PreferenceWindowView() = default;

  // Maps the window, raises it and gives it the focus.
  virtual void show() = 0;
  // Selects a pane in the sidebar.
  virtual void select(PreferenceType pane) = 0;
};

}  // namespace tilora
