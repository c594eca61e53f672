#pragma once

#include <QWidget>
#include <functional>
#include <optional>

#include "platform/KeyTable.h"
#include "store/KeyChord.h"

class QLabel;

namespace tilora {

// The hotkey recorder: shows a chord, and records a new one when the user
// clicks it and types. Disabled, it only shows its chord. Main thread only.
class HotkeyView : public QWidget {
 public:
  using ChordChanged = std::function<void(const std::optional<KeyChord>& chord)>;

  explicit HotkeyView(const KeyTable& keys, QWidget* parent = nullptr);

  // Shows the clear button beside the chord.
  void setShowClearButton(bool show);
  // Shows `chord` (none: empty); tells nobody.
  void setChord(std::optional<KeyChord> chord);
  const std::optional<KeyChord>& chord() const { return chord_; }
  // Called when the user recorded or cleared a chord.
  void onChordChanged(ChordChanged changed) { changed_ = std::move(changed); }

 private:
  void redraw();

  const KeyTable& keys_;
  std::optional<KeyChord> chord_;
  ChordChanged changed_;
  QLabel* text_;
};

}  // namespace tilora
