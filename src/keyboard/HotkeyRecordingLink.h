#pragma once

#include "store/KeyChord.h"

namespace tilora {

// What a hotkey recorder asks of the keyboard side. While any recorder
// records, no hotkey and no working-group chord is held, so the chord the user
// types reaches the recorder even when it is bound already. Main thread.
class HotkeyRecordingLink {
 public:
  virtual ~HotkeyRecordingLink() = default;

  // A recorder started recording; each call is matched by one `endRecording`.
  virtual void beginRecording() = 0;
  // A recorder stopped recording; the grabs come back when the last one stops.
  virtual void endRecording() = 0;
  // Whether `chord` is bound as a hotkey but another program holds it, so
  // pressing it reaches that program and not this one.
  virtual bool isTakenByAnotherProgram(const KeyChord& chord) const = 0;
};

}  // namespace tilora
