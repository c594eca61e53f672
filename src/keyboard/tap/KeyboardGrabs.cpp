/*
 * Sends grab changes to the key tap only when the wanted chord set or the capture state differs
 * from what was last sent.
 */
#include "keyboard/tap/KeyboardGrabs.h"

#include "keyboard/tap/WorkingGroupChords.h"

namespace tilora {

void KeyboardGrabs::updateChords(WorkingGroupMasks masks, bool workingGroupEnabled) {
  auto chords = workingGroupEnabled ? workingGroupChords(masks) : std::vector<HotKeyChord>{};
  // `chords_` starts with no value, so the first call always sends, even an empty set.
  if (chords_ == chords) return;
  chords_ = chords;
  keyboard_.setPassiveChords(std::move(chords));
}

void KeyboardGrabs::updateCapture(bool guideIsShow) {
  const bool captured = guideIsShow || panel_.isShow() || tutorial_.isTakingKeys();
  if (captured == captured_) return;
  captured_ = captured;
  keyboard_.setKeyboardCaptured(captured);
}

}  // namespace tilora
