/*
 * Works out which layers of the tutorial screen are drawn from a tutorial state and the layout
 * lesson's step position. The manager calls it before and after moving the position and compares
 * the two results to decide whether to redraw. Layout mode switches the dimming, the guide picture
 * and (with the mock window) the outline together. The panel backdrop and the mock panel share one
 * condition.
 */
#include "app/tutorial/TutorialLayers.h"

namespace tilora {

namespace {

// The last three rows of the layout lesson are past layout mode.
constexpr std::size_t kRowsAfterLayoutMode = 3;

bool isInLayoutMode(const TutorialState& s, std::size_t stepIndex, std::size_t stepCount) {
  // Example: with 19 rows, positions 0 to 15 count as layout mode (15 + 3 < 19) and positions 16
  // to 18 do not. Written as an addition, the test cannot wrap when there are fewer than three
  // rows.
  return s.startLayout && !s.endLayout && stepIndex + kRowsAfterLayoutMode < stepCount;
}

}  // namespace

TutorialLayers TutorialLayers::of(const TutorialState& s, std::size_t stepIndex,
                                  std::size_t stepCount) {
  TutorialLayers layers;
  const bool layoutMode = isInLayoutMode(s, stepIndex, stepCount);
  const bool panel = s.startGroup && s.showGroupList;
  layers.inLayoutMode = layoutMode;
  layers.dimming = layoutMode;
  layers.demoDesktop = s.endLayout && !s.endGroup;
  layers.frontmost = layers.demoDesktop && s.showFrontmost;
  layers.mockWindow = !s.endLayout && !s.startGroup;
  layers.outline = layers.mockWindow && layoutMode;
  layers.guidePicture = layoutMode;
  layers.welcomeText = !s.startLayout;
  layers.layoutTexts = s.startLayout;
  layers.layoutChord = !s.startLayout;
  layers.panelBackdrop = panel;
  layers.endButtons = s.endLayout && s.endGroup;
  layers.groupIntroduction = s.endLayout && !s.startGroup;
  layers.groupTexts = s.endLayout && s.startGroup && !s.texts.empty();
  layers.groupChord = s.endLayout && !layers.groupTexts && !s.endGroup;
  layers.mockPanel = panel;
  return layers;
}

}  // namespace tilora
