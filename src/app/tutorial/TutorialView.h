#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/tutorial/TutorialLayers.h"
#include "app/tutorial/TutorialState.h"
#include "app/tutorial/TutorialSteps.h"
#include "keyboard/HotkeyRecordingLink.h"
#include "platform/Geometry.h"
#include "platform/KeyTable.h"
#include "store/KeyChord.h"

namespace tilora {

// The tutorial's window: borderless, above normal windows, covering the main
// screen's visible frame, drawing the demonstration desktop of a state.
// Destroying the view closes the window. Main thread only.
class TutorialView {
 public:
  static constexpr const char* kTitle = "Tilora tutorial";

  // What the window is made with; fixed for its life.
  struct Content {
    // The screen the fractions are taken of, in the window's own pixels.
    Size screen;
    std::vector<std::vector<DemoWindow>> windows;
    // The layout hotkey; none: the welcome screen offers a recorder.
    std::optional<KeyChord> keyCombo;
    // The working-group chord the lesson asks for (Tab with Super or Alt).
    KeyChord groupKeyCombo;
    const KeyTable* keyTable = nullptr;
    // Recording a layout hotkey lets go of the program's hotkeys meanwhile.
    HotkeyRecordingLink* recording = nullptr;
  };

  // What a person does to the window.
  struct Intents {
    // A close button, "Learn more tips", or Esc while no lesson runs.
    std::function<void()> close;
    // "Start over the tutorial".
    std::function<void()> restart;
    // The welcome screen's recorder made (or cleared) a layout hotkey.
    std::function<void(std::optional<KeyChord>)> layoutChordRecorded;
    // The window was closed by any other means (the window manager); the
    // owner destroys the view after this.
    std::function<void()> closed;
  };

  using Factory =
      std::function<std::unique_ptr<TutorialView>(Rect frame, Content content, Intents intents)>;

  virtual ~TutorialView() = default;

  // Maps the window, raises it and gives it the focus.
  virtual void show() = 0;
  // Draws `state` with exactly `layers`.
  virtual void render(const TutorialState& state, const TutorialLayers& layers) = 0;
  // The layout hotkey changed (recorded on the welcome screen or elsewhere).
  virtual void setKeyCombo(std::optional<KeyChord> chord) = 0;
};

}  // namespace tilora
