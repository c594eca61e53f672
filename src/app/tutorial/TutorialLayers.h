#pragma once

#include <cstddef>

#include "app/tutorial/TutorialState.h"

namespace tilora {

// Which of the tutorial screen's layers are drawn, back to front, for a state
// and the layout lesson's step position. The view draws exactly these.
struct TutorialLayers {
  // Layout mode: the lesson started, not ended, and the step position below
  // the last three rows.
  bool inLayoutMode = false;
  // 1. The wallpaper is always drawn.
  // 2. Black at 0.6 over the wallpaper.
  bool dimming = false;
  // 3. The demo desktop, and the selected window once more in front.
  bool demoDesktop = false;
  bool frontmost = false;
  // 4. The mock window at the state's frame, with the dashed outline in
  // layout mode.
  bool mockWindow = false;
  bool outline = false;
  // 5. The guide picture in the middle of the mock window.
  bool guidePicture = false;
  // 6. The welcome text at the top; at the bottom the texts, or the layout
  // chord display.
  bool welcomeText = false;
  bool layoutTexts = false;
  bool layoutChord = false;
  // 7. White at 0.95 behind the mock panel.
  bool panelBackdrop = false;
  // 8. "Close", "Learn more tips", "Start over the tutorial".
  bool endButtons = false;
  // 9. The working-group introduction at the top; at the bottom the texts,
  // or the working-group chord display.
  bool groupIntroduction = false;
  bool groupTexts = false;
  bool groupChord = false;
  // 10. The mock switching panel.
  bool mockPanel = false;

  static TutorialLayers of(const TutorialState& state, std::size_t stepIndex,
                           std::size_t stepCount);

  bool operator==(const TutorialLayers&) const = default;
};

}  // namespace tilora
