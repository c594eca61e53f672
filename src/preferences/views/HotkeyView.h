#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

#include "arch/Cancellable.h"
#include "keyboard/HotkeyRecordingLink.h"
#include "platform/KeyTable.h"
#include "preferences/HotkeyRecorder.h"
#include "store/KeyChord.h"

class QLabel;
class QToolButton;

namespace tilora {

class ShortcutManager;

// The hotkey recorder: shows a chord, and records a new one when the user
// clicks it (or presses Space on it) and types. Esc stops recording and keeps the chord, Backspace
// or the clear button empties it; a key without a modifier is refused (function keys aside) and the
// recorder says why. A chord another program holds is marked "Taken by another program". Disabled,
// it only shows its chord. Keys come as Qt delivers them to the focused widget, read by their X
// keysym. Main thread.
class HotkeyView : public QWidget {
 public:
  using ChordChanged = std::function<void(const std::optional<KeyChord>& chord)>;

  static constexpr const char* kRecordingPrompt = "Type a shortcut";
  static constexpr const char* kTakenNote = "Taken by another program";

  explicit HotkeyView(const KeyTable& keys, QWidget* parent = nullptr);
  ~HotkeyView() override;
  HotkeyView(const HotkeyView&) = delete;
  HotkeyView& operator=(const HotkeyView&) = delete;

  // Shows the clear button beside the chord.
  void setShowClearButton(bool show);
  // Shows `chord` (none: empty); tells nobody.
  void setChord(std::optional<KeyChord> chord);
  const std::optional<KeyChord>& chord() const { return chord_; }
  // Called when the user recorded or cleared a chord.
  void onChordChanged(ChordChanged changed) { changed_ = std::move(changed); }
  // Where recording lets go of the program's hotkeys while it lasts, and
  // where a chord another program holds is found out. None: neither.
  void setRecordingLink(HotkeyRecordingLink* link) { link_ = link; }
  // Shows the stored hotkey of `type` (the shortcut client's type codes) and
  // follows the shortcut store; a chord the user records or clears is stored
  // as that hotkey. Recording lets go of the program's hotkeys meanwhile.
  void bindToStoredHotkey(ShortcutManager& shortcuts, std::int32_t type);

  bool isRecording() const { return recording_; }
  // The field's line and the note beneath it (a refusal, or a taken chord).
  QString text() const;
  QString note() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;
  // Tab is a key to record while recording, not a move to the next field.
  bool focusNextPrevChild(bool next) override;

 private:
  void startRecording();
  void stopRecording();
  void apply(const RecorderStep& step);
  void changeChord(std::optional<KeyChord> chord);
  void redraw();

  const KeyTable& keys_;
  HotkeyRecorder recorder_;
  HotkeyRecordingLink* link_ = nullptr;
  std::optional<KeyChord> chord_;
  ChordChanged changed_;
  bool showClearButton_ = false;
  bool recording_ = false;
  // Why the last key typed while recording made no chord.
  QString refusal_;
  QLabel* text_;
  QLabel* note_;
  QToolButton* clear_;
  Cancellable storeObservation_;
};

}  // namespace tilora
