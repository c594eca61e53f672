#pragma once

#include <functional>
#include <memory>

#include "platform/Geometry.h"
#include "preferences/PreferenceAction.h"
#include "preferences/QuickConfigModel.h"

namespace tilora {

// The quick-config panel: a floating window titled "Tilora quick setting" that
// edits its own copy of the model and never becomes the active window, so the
// window it configures stays the front-most one. Destroying the view closes
// the window. Main thread only.
class QuickConfigView {
 public:
  // What a person does to the panel as a whole.
  struct Intents {
    // Save, with the rule the panel's values make; the owner closes the panel.
    std::function<void(PreferenceActions::AddRuleByBundleID rule)> save;
    // Cancel or the window's close button; the owner destroys the view after this.
    std::function<void()> closed;
  };
  // Makes the panel, not yet shown, on `model`, with its content at `frame`
  // (root-window pixels).
  using Factory = std::function<std::unique_ptr<QuickConfigView>(QuickConfigModel model, Rect frame,
                                                                 Intents intents)>;

  virtual ~QuickConfigView() = default;

  // Maps the panel above other windows without activating it.
  virtual void show() = 0;
};

}  // namespace tilora
