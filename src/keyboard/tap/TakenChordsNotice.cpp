/*
 * Builds the user-facing notice about refused working-group chords. `update` walks the keys in
 * `kKeyNames` order, keeps for each the refused chord with the fewest modifiers, and records its
 * name and key. It then composes one message with hints for the kinds of keys taken. `untold`
 * hands out that message only when some current name is missing from `told_`, which nothing here
 * ever clears.
 */
#include "keyboard/tap/TakenChordsNotice.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "keyboard/GuideKeyCode.h"
#include "platform/ModifierMasks.h"
#include "store/ChordText.h"

namespace tilora {

namespace {

struct KeyName {
  GuideKeyCode key;
  const char* name;
};

// The working-group keys in the order they are named.
constexpr std::array<KeyName, 12> kKeyNames = {{
    {GuideKeyCode::tab, "Tab"},
    {GuideKeyCode::grave, "` (the key above Tab)"},
    {GuideKeyCode::num1, "1"},
    {GuideKeyCode::num2, "2"},
    {GuideKeyCode::num3, "3"},
    {GuideKeyCode::num4, "4"},
    {GuideKeyCode::num5, "5"},
    {GuideKeyCode::num6, "6"},
    {GuideKeyCode::num7, "7"},
    {GuideKeyCode::num8, "8"},
    {GuideKeyCode::num9, "9"},
    {GuideKeyCode::num0, "0"},
}};

// Of the chords of one key, the one with the fewest modifiers names it.
std::optional<std::string> takenChordOf(GuideKeyCode key, const char* keyName,
                                        const std::vector<HotKeyChord>& refused) {
  std::optional<std::uint32_t> fewest;
  for (const auto& chord : refused) {
    if (chord.keyCode != static_cast<std::uint16_t>(key) || chord.doubledModifiers) continue;
    // The strict less-than keeps the first chord seen when modifier counts tie.
    if (!fewest || std::popcount(chord.modifiers) < std::popcount(*fewest)) {
      fewest = chord.modifiers;
    }
  }
  if (!fewest) return std::nullopt;
  return modifierText(*fewest) + keyName;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Two names give "A and B" and three give "A, B and C": only the last gap gets " and ".
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

std::string panelHint(WorkingGroupMasks masks) {
  // The hint names whichever panel modifier is not in use; any mask other than Command is treated
  // as the Alt case.
  if (masks.workingGroup == EventFlags::command) {
    return " To open the switching panel with Alt+Tab instead, switch \"Use Super+Tab\" off in "
           "the Working group settings.";
  }
  return " To open the switching panel with Super+Tab instead, switch \"Use Super+Tab\" on in "
         "the Working group settings.";
}

constexpr const char* kDigitHint =
    " To open a group with its number, choose another modifier for the group keys in the "
    "Working group settings (Super, Ctrl, Alt or Ctrl+Alt).";

}  // namespace

void TakenChordsNotice::update(const std::vector<HotKeyChord>& refused, WorkingGroupMasks masks) {
  // The current names, keys and text are rebuilt from scratch, while `told_` is kept so names told
  // earlier stay told.
  taken_.clear();
  takenKeys_.clear();
  text_.clear();
  bool panelKeys = false;
  bool digitKeys = false;
  for (const auto& [key, keyName] : kKeyNames) {
    auto name = takenChordOf(key, keyName, refused);
    if (!name) continue;
    taken_.push_back(std::move(*name));
    takenKeys_.push_back(key);
    (groupIndexOfDigit(key) ? digitKeys : panelKeys) = true;
  }
  if (taken_.empty()) return;
  const bool one = taken_.size() == 1;
  // With one name the verb and pronoun are singular ("is", "it"), otherwise plural; each hint is
  // appended only when its kind of key is taken.
  text_ = joined(taken_) + (one ? " is" : " are") +
          " already used by another program, most likely the window manager, so Tilora leaves " +
          (one ? "it" : "them") + " to that program." + (panelKeys ? panelHint(masks) : "") +
          (digitKeys ? kDigitHint : "") +
          " Or free the keys in the window manager's keyboard settings.";
}

bool TakenChordsNotice::isTaken(GuideKeyCode key) const {
  return std::find(takenKeys_.begin(), takenKeys_.end(), key) != takenKeys_.end();
}

std::optional<std::string> TakenChordsNotice::untold() {
  bool news = false;
  for (const auto& name : taken_) {
    // A chord counts as told by its name text, so the same key taken under different modifiers is
    // told again.
    if (std::find(told_.begin(), told_.end(), name) != told_.end()) continue;
    told_.push_back(name);
    news = true;
  }
  if (!news) return std::nullopt;
  return text_;
}

}  // namespace tilora
