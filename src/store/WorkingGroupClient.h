#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "arch/Effect.h"
#include "platform/WindowObservation.h"
#include "store/CoreDataUtils.h"
#include "store/TextEquivalence.h"
#include "store/WorkingGroupWindowMirror.h"

namespace tilora {

// The working group store's access to its stored records: which window (known
// by application and title) belongs to which group. Every operation does its
// store work when called; lists are every record, in fetch order.
struct WorkingGroupClient {
  using Windows = std::vector<WorkingGroupWindowMirror>;
  using OptionalWindow = std::optional<WorkingGroupWindowMirror>;

  // Every record.
  std::function<Effect<Windows>()> all;
  // Records the window in the group, as `sampleAdd` does. Emits every record.
  std::function<Effect<Windows>(WindowRef window, std::int32_t groupIndex)> add;
  // Records the window in the group and returns the new record; none, and
  // nothing stored, when the window's application has no bundle identifier.
  // A window recorded twice has two records.
  std::function<OptionalWindow(WindowRef window, std::int32_t groupIndex)> sampleAdd;
  // Deletes the record, if it still exists. Emits every record.
  std::function<Effect<Windows>(WorkingGroupWindowMirror record)> remove;
  // Writes the copy's group index and title to its record (the bundle
  // identifier stays the record's own) and deletes the other records of the
  // same application that carry the new title. Emits every record.
  std::function<Effect<Windows>(WorkingGroupWindowMirror record)> update;
  // The first candidate of the window's application with the window's current
  // title; reads nothing from the store.
  std::function<OptionalWindow(WindowRef window, Windows candidates)> match;

  // `equal` compares every text: bundle identifiers and titles.
  static WorkingGroupClient live(CoreDataUtils& data, TextEquivalence equal);
};

}  // namespace tilora
