#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "arch/Scheduler.h"
#include "arch/Store.h"
#include "keyboard/GuideKeyCode.h"
#include "keyboard/HotkeyRecordingLink.h"
#include "keyboard/WorkingGroupPanelLink.h"
#include "keyboard/hotkeys/HotkeyRegistration.h"
#include "keyboard/layoutmode/GuideHideTimer.h"
#include "keyboard/layoutmode/ShortcutsAction.h"
#include "keyboard/layoutmode/ShortcutsEnvironment.h"
#include "keyboard/layoutmode/ShortcutsState.h"
#include "keyboard/tap/KeyTap.h"
#include "keyboard/tap/KeyboardGrabs.h"
#include "keyboard/tap/TakenChordsNotice.h"
#include "keyboard/tap/WatchedPanelLink.h"
#include "platform/HotkeyRegistrar.h"
#include "platform/KeyEvents.h"
#include "store/Settings.h"

namespace tilora {

// Owns the keyboard side of the program: the shortcut store with its hotkey
// registrations and the guide's hide timer, the entry point of fired hotkeys,
// and the system-wide key tap with the working-group modifiers it watches.
// Created once and kept for the life of the process. Main thread, except the
// key tap's callback and the reads marked "any thread".
class ShortcutManager : public HotkeyRecordingLink {
 public:
  using ShortcutsStore = Store<ShortcutsState, ShortcutsAction, ShortcutsEnvironment>;

  // What the keyboard side reaches; every reference outlives the manager.
  struct Links {
    // What the shortcut store's reducer reaches.
    ShortcutsLinks shortcuts;
    // Where the stored bindings are registered as system-wide hotkeys.
    HotkeyRegistrar& registrar;
    // The key tap's keyboard, and the working-group panel its keys drive.
    KeyEventTap& keyboard;
    WorkingGroupPanelLink& panel;
  };

  // Tells the user something in plain words, outside any window.
  using Notify = std::function<void(const std::string& title, const std::string& text)>;

  // Reads the working-group settings: the masks follow
  // "workingGroupUseCommandTab" and "workingGroupDigitModifier", and the tap
  // takes working-group keys while "isWorkingGroupEnabled" holds.
  ShortcutManager(Links links, Settings& settings, Scheduler& mainQueue);
  ~ShortcutManager() override;
  ShortcutManager(const ShortcutManager&) = delete;
  ShortcutManager& operator=(const ShortcutManager&) = delete;

  void send(ShortcutsAction action) { store_.send(std::move(action)); }
  const ShortcutsState& state() const { return store_.state(); }
  // Called after every action the store reduced, with the state it left,
  // until the returned handle is cancelled.
  Cancellable observe(ShortcutsStore::Observer observer) {
    return store_.observe(std::move(observer));
  }

  // Starts the key tap, once; retried every few seconds until it can be made.
  void startKeyTap() { keyTap_.start(); }
  bool isKeyTapRunning() const { return keyTap_.isRunning(); }

  // A registered hotkey fired: every stored binding registered under
  // `identifier` is triggered. A binding gone since then fires nothing.
  void hotkeyFired(const std::string& identifier);

  // The working-group modifiers, read again from "workingGroupUseCommandTab"
  // and "workingGroupDigitModifier"; the tap uses them from its next event,
  // and holds back their chords.
  void updateMasks();
  // Writes "isWorkingGroupEnabled" and tells the tap at once.
  void setWorkingGroupEnabled(bool enabled);

  // While a hotkey recorder records, every hotkey, the working-group chords
  // and the tap's working-group keys are let go; when the last recorder stops
  // they come back and the stored bindings are loaded and registered again.
  void beginRecording() override;
  void endRecording() override;
  bool isRecording() const { return recorders_ > 0; }
  // Whether the registrar refused `chord` in the latest registration pass.
  bool isTakenByAnotherProgram(const KeyChord& chord) const override;
  // The guide, the panel or the tutorial appeared or went away: the keyboard
  // is captured while any of them is up. The guide and the panel the tap opens
  // and closes come here by themselves; the tutorial, and the panel when it
  // closes on a click, are announced by their owners.
  void updateKeyboardCapture() { grabs_.updateCapture(guideIsShow()); }

  // Where the user is told, once for each chord, of working-group chords
  // another program holds; what was taken before it is set is told then.
  void onNotice(Notify notify);
  // The words for the working-group chords another program holds now (which,
  // and how to choose others); empty when none is.
  const std::string& takenChordsText() const { return takenChords_.text(); }
  // Whether another program holds the working-group chord of `key` under the
  // modifiers in use now.
  bool isWorkingGroupChordTaken(GuideKeyCode key) const { return takenChords_.isTaken(key); }

  // Any thread.
  std::uint64_t wokringGroupMasking() const { return keyTap_.logic().masks().workingGroup; }
  std::uint64_t sameAppGroupMasking() const { return keyTap_.logic().masks().groupIndex; }
  // The store's `guideIsShow`, as the key tap reads it.
  bool guideIsShow() const { return keyTap_.logic().guideIsShow(); }

 private:
  ShortcutsEnvironment environment(ShortcutsLinks links);
  KeyTap::Links tapLinks(Links& links);
  // The working-group chords the tap holds back, for the current settings.
  void updateWorkingGroupChords();
  // The working group is enabled and no recorder records.
  bool isWorkingGroupActive() const;
  // The keyboard could not hold back these chords: the tap leaves them alone,
  // and the user hears of any new one.
  void chordsRefused(const std::vector<HotKeyChord>& refused);
  void tellOfTakenChords();

  Settings& settings_;
  KeyEventTap& keyboard_;
  HotkeyRegistration hotkeys_;
  GuideHideTimer hideTimer_;
  WatchedPanelLink panel_;
  KeyTap keyTap_;
  KeyboardGrabs grabs_;
  TakenChordsNotice takenChords_;
  Notify notify_;
  // Recorders recording now.
  int recorders_ = 0;
  ShortcutsStore store_;
};

}  // namespace tilora
