#include "keyboard/tap/KeyTapLogic.h"

#include "keyboard/GuideKeyCode.h"

namespace tilora {

namespace {

bool isHeld(std::uint64_t flags, std::uint64_t mask) {
  return (flags & mask) == mask;
}

// The working-group mask in the low half, the group-index mask in the high
// half: every event flag of a modifier fits in 32 bits.
constexpr int kHalf = 32;
static_assert(kEventModifierBits >> kHalf == 0);

constexpr std::uint64_t pack(WorkingGroupMasks masks) {
  return masks.workingGroup | masks.groupIndex << kHalf;
}

constexpr WorkingGroupMasks unpack(std::uint64_t packed) {
  return {packed & ((std::uint64_t{1} << kHalf) - 1), packed >> kHalf};
}

constexpr KeyTapDecision swallow(std::uint8_t work, WorkingGroupKeysDown keysDown = {}) {
  return {TapVerdict::swallow, work, keysDown};
}

constexpr KeyTapDecision pass(std::uint8_t work = KeyTapWork::none,
                              WorkingGroupKeysDown keysDown = {}) {
  return {TapVerdict::pass, work, keysDown};
}

}  // namespace

KeyTapLogic::KeyTapLogic(const WorkingGroupPanelLink& panel, const TutorialLink& tutorial,
                         WorkingGroupMasks masks, bool workingGroupEnabled)
    : panel_(panel),
      tutorial_(tutorial),
      masks_(pack(masks)),
      isWorkingGroupEnabled_(workingGroupEnabled) {}

KeyTapDecision KeyTapLogic::decide(const KeyEvent& event) {
  switch (event.type) {
    case KeyEventType::flagsChanged:
      return flagsChanged(event);
    case KeyEventType::keyDown:
      return keyDown(event);
    case KeyEventType::other:
      break;
  }
  return swallow(KeyTapWork::none);
}

void KeyTapLogic::setMasks(WorkingGroupMasks masks) {
  masks_.store(pack(masks));
}

WorkingGroupMasks KeyTapLogic::masks() const {
  return unpack(masks_.load());
}

WorkingGroupKeysDown KeyTapLogic::keysDown() const {
  return {isWorkingGroupKeyDown_.load(), isWorkingGroupIndexKeyDown_.load()};
}

// While the working group is disabled the held modifiers keep their last values.
KeyTapDecision KeyTapLogic::flagsChanged(const KeyEvent& event) {
  if (!isWorkingGroupEnabled_.load()) return pass();
  const WorkingGroupMasks masks = this->masks();
  const WorkingGroupKeysDown held{isHeld(event.flags, masks.workingGroup),
                                  isHeld(event.flags, masks.groupIndex)};
  isWorkingGroupKeyDown_.store(held.workingGroup);
  isWorkingGroupIndexKeyDown_.store(held.groupIndex);
  if (held.any()) return pass(KeyTapWork::none, held);
  const std::uint8_t work = KeyTapWork::releaseWorkingGroup;
  return panel_.isShow() ? swallow(work) : pass(work);
}

KeyTapDecision KeyTapLogic::keyDown(const KeyEvent& event) const {
  if (tutorial_.isTakingKeys()) return swallow(KeyTapWork::tutorialKey);
  const WorkingGroupKeysDown held = keysDown();
  std::uint8_t work = KeyTapWork::none;
  if (held.any() && guideKeyCode(event.keyCode) && !leftToItsHolder(event)) {
    work = KeyTapWork::workingGroupKey;
    if (swallowsWorkingGroupKey(event.keyCode, held)) return swallow(work, held);
  }
  if (guideIsShow_.load()) return swallow(work | KeyTapWork::guideKey, held);
  return pass(work, held);
}

// A chord another program holds reaches that program, not the focused
// application: the tap leaves it alone, so that nothing opens (and nothing is
// raised on release) while, say, the window manager's own switcher runs. Once
// the panel is up the keyboard is the tap's and every key is.
bool KeyTapLogic::leftToItsHolder(const KeyEvent& event) const {
  return !panel_.isShow() && refused_.contains(event.keyCode, event.flags);
}

// The panel takes every key while shown. Otherwise the key that opens it is
// swallowed here, before the queued work has shown it.
bool KeyTapLogic::swallowsWorkingGroupKey(std::uint16_t keyCode,
                                          WorkingGroupKeysDown keysDown) const {
  if (panel_.isShow()) return true;
  const auto key = static_cast<GuideKeyCode>(keyCode);
  if (keysDown.workingGroup && (key == GuideKeyCode::tab || key == GuideKeyCode::grave)) {
    return true;
  }
  return keysDown.groupIndex && groupIndexOfDigit(key).has_value();
}

}  // namespace tilora
