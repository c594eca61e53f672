/*
 * Builds the live ShortcutClient: each member is a lambda over a CoreDataUtils that changes the
 * store's hotkey records, saves when it changed something, and sends the whole refreshed list as
 * an Effect. Global hotkeys are found by their type and rule hotkeys by the rule they point to;
 * either way only the first match in fetch order is updated or removed. The setters keep the
 * fields of an existing record that writeChord does not write, and refuse a modifier mask that
 * does not fit a signed 32-bit integer, changing nothing but still replying with the list.
 */
#include "store/ShortcutClient.h"

#include <cassert>
#include <limits>

#include "arch/DebugLog.h"
#include "store/FindRule.h"

namespace tilora {

namespace {

using Shortcuts = ShortcutClient::Shortcuts;

Shortcuts listShortcuts(const ObjectStore& store) {
  Shortcuts shortcuts;
  for (const auto& record : store.fetchAll<Shortcut>()) {
    // Each entry keeps its record id alongside the hotkey's values.
    shortcuts.push_back(ShortcutMirror::from(record.id, record.value));
  }
  return shortcuts;
}

Effect<Shortcuts> allShortcuts(CoreDataUtils& data) {
  return Effect<Shortcuts>::send(listShortcuts(data.container()));
}

// The chord's modifier mask as the store keeps it. A mask beyond the signed
// 32-bit range comes from a caller's mistake, never from a recorded chord: it
// is refused rather than wrapped into another mask.
std::optional<std::int32_t> storedMask(const KeyChord& chord) {
  // Example: 0x80000000 is refused. Debug builds stop at the assert; otherwise the refusal is
  // logged and none is returned.
  constexpr auto kLargest = static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
  const bool fits = chord.modifiers <= kLargest;
  if (!fits) debugLog("Refused a hotkey with modifier mask ", chord.modifiers, ": out of range");
  assert(fits && "modifier mask outside the signed 32-bit range");
  if (!fits) return std::nullopt;
  return static_cast<std::int32_t>(chord.modifiers);
}

void writeChord(Shortcut& shortcut, const KeyChord& chord, std::int32_t mask) {
  shortcut.key = chord.key;
  shortcut.modifiers = mask;
  shortcut.doubledModifiers = chord.doubledModifiers;
  // Recording a chord always enables the hotkey, even one stored disabled.
  shortcut.enabled = true;
}

// The first hotkey that satisfies `wanted`, in fetch order.
template <class Predicate>
std::optional<RecordId> firstShortcut(const ObjectStore& store, Predicate wanted) {
  for (const auto& record : store.fetchAll<Shortcut>()) {
    if (wanted(record.value)) return record.id;
  }
  return std::nullopt;
}

std::optional<RecordId> firstOfType(const ObjectStore& store, std::int32_t type) {
  return firstShortcut(store, [type](const Shortcut& shortcut) { return shortcut.type == type; });
}

std::optional<RecordId> firstOfRule(const ObjectStore& store, const RecordId& rule) {
  return firstShortcut(store, [&rule](const Shortcut& shortcut) { return shortcut.rule == rule; });
}

// The stored value of `existing`, or a fresh hotkey when there is none.
Shortcut startingValue(const ObjectStore& store, const std::optional<RecordId>& existing) {
  // An existing record is the starting point, so its fields not written by writeChord are kept.
  return existing ? *store.find<Shortcut>(*existing) : Shortcut{};
}

void writeShortcut(ObjectStore& store, const std::optional<RecordId>& existing,
                   const Shortcut& shortcut) {
  if (existing) {
    store.update(*existing, shortcut);
  } else {
    store.insert(shortcut);
  }
}

Effect<Shortcuts> setGlobalShortcut(CoreDataUtils& data, const KeyChord& chord, std::int32_t type) {
  auto mask = storedMask(chord);
  // A refused mask saves nothing, and the caller still gets the current list.
  if (!mask) return allShortcuts(data);
  auto& store = data.container();
  auto existing = firstOfType(store, type);
  Shortcut shortcut = startingValue(store, existing);
  shortcut.type = type;
  writeChord(shortcut, chord, *mask);
  writeShortcut(store, existing, shortcut);
  data.save();
  return allShortcuts(data);
}

Effect<Shortcuts> clearGlobalShortcut(CoreDataUtils& data, std::int32_t type) {
  auto& store = data.container();
  // Only the first hotkey of the type is removed, and the store is saved only when one was.
  if (auto existing = firstOfType(store, type)) {
    store.remove(*existing);
    data.save();
  }
  return allShortcuts(data);
}

Effect<Shortcuts> updateGlobalShortcut(CoreDataUtils& data, const std::optional<KeyChord>& chord,
                                       std::int32_t type) {
  // No chord means clearing the global hotkey of that type.
  return chord ? setGlobalShortcut(data, *chord, type) : clearGlobalShortcut(data, type);
}

Effect<Shortcuts> deleteRuleShortcut(CoreDataUtils& data, const RecordId& rule) {
  auto& store = data.container();
  if (auto existing = firstOfRule(store, rule)) {
    store.remove(*existing);
    data.save();
  }
  return allShortcuts(data);
}

// Deletes the rule hotkeys whose rule has been deleted.
void removeOrphanedRuleShortcuts(ObjectStore& store) {
  std::vector<RecordId> orphans;
  for (const auto& record : store.fetchAll<Shortcut>()) {
    // A rule hotkey whose rule reference is empty counts as an orphan; the ids are gathered first
    // and removed after the fetch loop.
    if (record.value.type == ShortcutClient::kRuleType && !record.value.rule) {
      orphans.push_back(record.id);
    }
  }
  for (const auto& orphan : orphans) store.remove(orphan);
}

Effect<Shortcuts> setRuleShortcut(CoreDataUtils& data, const RecordId& ruleId,
                                  const KeyChord& chord) {
  auto mask = storedMask(chord);
  if (!mask) return allShortcuts(data);
  auto& store = data.container();
  auto rule = findRule(store, ruleId);
  // When findRule finds no rule for the id, nothing changes.
  if (!rule) return allShortcuts(data);
  // Orphans are removed in the same save as the new hotkey.
  removeOrphanedRuleShortcuts(store);
  auto existing = firstOfRule(store, *rule);
  Shortcut shortcut = startingValue(store, existing);
  shortcut.type = ShortcutClient::kRuleType;
  writeChord(shortcut, chord, *mask);
  shortcut.rule = *rule;
  writeShortcut(store, existing, shortcut);
  data.save();
  return allShortcuts(data);
}

}  // namespace

// The lambdas capture data by reference, so data must outlive the client.
ShortcutClient ShortcutClient::live(CoreDataUtils& data) {
  return {
      .reloadAll = [&data] { return allShortcuts(data); },
      .updateShortcut = [&data](
                            std::optional<KeyChord> chord,
                            std::int32_t type) { return updateGlobalShortcut(data, chord, type); },
      .deleteShortcut = [&data](RecordId rule) { return deleteRuleShortcut(data, rule); },
      .updateCustomShortcut =
          [&data](RecordId rule, KeyChord chord) { return setRuleShortcut(data, rule, chord); },
  };
}

}  // namespace tilora
