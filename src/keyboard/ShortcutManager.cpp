/*
 * Ties the keyboard side together: fired hotkeys become trigger actions, and layout-mode keys from
 * the tap become GuideTrigger actions. After each reduced action, guideIsShow is copied into the
 * tap and the keyboard capture is updated. A count of recorders suspends hotkeys and working-group
 * keys while any records. Chords the keyboard refuses go to the tap and are reported once through
 * the notice callback.
 */
#include "keyboard/ShortcutManager.h"

#include <utility>
#include <vector>

#include "keyboard/layoutmode/ShortcutsReducer.h"

namespace tilora {

using namespace ShortcutsActions;

// Members are built in declaration order, so hotkeys_, hideTimer_ and panel_ exist before
// environment() and tapLinks() hand them on to store_ and keyTap_.
ShortcutManager::ShortcutManager(Links links, Settings& settings, Scheduler& mainQueue)
    : settings_(settings),
      keyboard_(links.keyboard),
      hotkeys_(links.registrar, links.shortcuts.keyTable,
               [this](const std::string& identifier) { hotkeyFired(identifier); }),
      hideTimer_(
          mainQueue, [this] { return store_.state().guideIsShow; },
          [this] { store_.send(HideGuide{}); }),
      panel_(links.panel, [this] { updateKeyboardCapture(); }),
      keyTap_(tapLinks(links),
              WorkingGroupMasks::of(settings.workingGroupUseCommandTab(),
                                    settings.workingGroupDigitModifier()),
              settings.isWorkingGroupEnabled(), mainQueue),
      grabs_(links.keyboard, links.panel, links.shortcuts.tutorial),
      store_(ShortcutsState{}, reduceShortcuts, environment(std::move(links.shortcuts)),
             mainQueue) {
  store_.observe([this](const ShortcutsAction&, const ShortcutsState& state) {
    // The tap's copy is set first because updateKeyboardCapture reads guideIsShow from it.
    keyTap_.logic().setGuideIsShow(state.guideIsShow);
    updateKeyboardCapture();
  });
  keyboard_.onChordsRefused(
      [this](const std::vector<HotKeyChord>& refused) { chordsRefused(refused); });
  updateWorkingGroupChords();
}

ShortcutManager::~ShortcutManager() {
  // Clears the callback so the keyboard stops calling into this object.
  keyboard_.onChordsRefused({});
}

void ShortcutManager::hotkeyFired(const std::string& identifier) {
  // Matches are copied out first, so the loop does not walk state().shortcuts while send reduces
  // actions. Every binding with that URI fires.
  std::vector<ShortcutMirror> fired;
  for (const ShortcutMirror& shortcut : store_.state().shortcuts) {
    if (shortcut.id.uri() == identifier) fired.push_back(shortcut);
  }
  for (ShortcutMirror& shortcut : fired) store_.send(ShortcutTrigger{std::move(shortcut)});
}

void ShortcutManager::updateMasks() {
  keyTap_.logic().setMasks(WorkingGroupMasks::of(settings_.workingGroupUseCommandTab(),
                                                 settings_.workingGroupDigitModifier()));
  updateWorkingGroupChords();
}

void ShortcutManager::setWorkingGroupEnabled(bool enabled) {
  // The setting is written first because isWorkingGroupActive reads it.
  settings_.setWorkingGroupEnabled(enabled);
  keyTap_.logic().setWorkingGroupEnabled(isWorkingGroupActive());
  updateWorkingGroupChords();
}

void ShortcutManager::beginRecording() {
  // Only the first recorder lets go: going from 0 to 1 suspends, while going from 1 to 2 only
  // counts.
  if (recorders_++ > 0) return;
  hotkeys_.setSuspended(true);
  keyTap_.logic().setWorkingGroupEnabled(false);
  updateWorkingGroupChords();
}

void ShortcutManager::endRecording() {
  // An unmatched call at 0 is ignored, and only the step from 1 to 0 restores. Resuming registers
  // nothing by itself, so ReloadAll brings the bindings back.
  if (recorders_ == 0 || --recorders_ > 0) return;
  hotkeys_.setSuspended(false);
  keyTap_.logic().setWorkingGroupEnabled(isWorkingGroupActive());
  updateWorkingGroupChords();
  store_.send(ReloadAll{});
}

bool ShortcutManager::isTakenByAnotherProgram(const KeyChord& chord) const {
  return hotkeys_.wasRefused(chord);
}

void ShortcutManager::updateWorkingGroupChords() {
  grabs_.updateChords(keyTap_.logic().masks(), isWorkingGroupActive());
}

bool ShortcutManager::isWorkingGroupActive() const {
  return settings_.isWorkingGroupEnabled() && !isRecording();
}

void ShortcutManager::chordsRefused(const std::vector<HotKeyChord>& refused) {
  keyTap_.logic().setRefusedChords(refused);
  // takenChords_ records the refusals against the masks in use, and only chords not told yet are
  // reported.
  takenChords_.update(refused, keyTap_.logic().masks());
  tellOfTakenChords();
}

void ShortcutManager::onNotice(Notify notify) {
  // Anything refused before a callback existed is told at once.
  notify_ = std::move(notify);
  tellOfTakenChords();
}

void ShortcutManager::tellOfTakenChords() {
  if (!notify_) return;
  if (auto text = takenChords_.untold()) notify_(TakenChordsNotice::kTitle, *text);
}

// The reducer's links, with the hotkeys, the hide timer and the tap's masks
// the manager keeps.
ShortcutsEnvironment ShortcutManager::environment(ShortcutsLinks links) {
  return {std::move(links), hotkeys_, hideTimer_, [this] { return wokringGroupMasking(); }};
}

// Layout-mode keys from the tap reach the store on the main thread.
KeyTap::Links ShortcutManager::tapLinks(Links& links) {
  return {links.keyboard, panel_, links.shortcuts.tutorial,
          [this](GuideKeyCode key, std::uint64_t flags) {
            store_.send(GuideTrigger{key, flags});
          }};
}

}  // namespace tilora
