#include "keyboard/tap/KeyTapLogic.h"

#include "keyboard/GuideKeyCode.h"

namespace tilora {

namespace {

bool isHeld(std::uint64_t flags, std::uint64_t mask) {
  return (flags & mask) == mask;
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
      wokringGroupMasking_(masks.workingGroup),
      sameAppGroupMasking_(masks.groupIndex),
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

void KeyTapLogic::updateMasks(bool useCommandTab) {
  const WorkingGroupMasks masks = WorkingGroupMasks::forCommandTab(useCommandTab);
  wokringGroupMasking_.store(masks.workingGroup);
  sameAppGroupMasking_.store(masks.groupIndex);
}

WorkingGroupMasks KeyTapLogic::masks() const {
  return {wokringGroupMasking_.load(), sameAppGroupMasking_.load()};
}

WorkingGroupKeysDown KeyTapLogic::keysDown() const {
  return {isWorkingGroupKeyDown_.load(), isWorkingGroupIndexKeyDown_.load()};
}

// While the working group is disabled the held modifiers keep their last values.
KeyTapDecision KeyTapLogic::flagsChanged(const KeyEvent& event) {
  if (!isWorkingGroupEnabled_.load()) return pass();
  const WorkingGroupKeysDown held{isHeld(event.flags, wokringGroupMasking_.load()),
                                  isHeld(event.flags, sameAppGroupMasking_.load())};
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
  if (held.any() && guideKeyCode(event.keyCode)) {
    work = KeyTapWork::workingGroupKey;
    if (swallowsWorkingGroupKey(event.keyCode, held)) return swallow(work, held);
  }
  if (guideIsShow_.load()) return swallow(work | KeyTapWork::guideKey, held);
  return pass(work, held);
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
