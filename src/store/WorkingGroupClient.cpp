/*
 * Keeps the working-group records, each tying an application's bundle identifier and a window
 * title to a group index. Add, remove and update write through the container, save, then list
 * every record as the emitted value, so a caller always receives the full list after a change.
 * Matching compares bundle identifier and title with the injected TextEquivalence and looks only
 * at the candidates it is given. The closures made by live hold data by reference, so data must
 * outlive the client.
 */
#include "store/WorkingGroupClient.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tilora {

namespace {

using Windows = WorkingGroupClient::Windows;
using OptionalWindow = WorkingGroupClient::OptionalWindow;

// Copies in fetch order; absent stored texts become empty strings in the copies.
Windows listRecords(const ObjectStore& store) {
  Windows windows;
  for (const auto& record : store.fetchAll<WorkingGroupWindow>()) {
    windows.push_back(WorkingGroupWindowMirror::from(record.id, record.value));
  }
  return windows;
}

Effect<Windows> allRecords(CoreDataUtils& data) {
  return Effect<Windows>::send(listRecords(data.container()));
}

std::optional<std::string> bundleIdentifierOf(const TrackedWindow& window) {
  auto application = window.application();
  if (!application) return std::nullopt;
  return application->bundleIdentifier();
}

// Stored strings may be absent: absent equals absent and nothing else.
bool sameStoredText(const std::optional<std::string>& a, const std::optional<std::string>& b,
                    const TextEquivalence& equal) {
  // Example: absent against absent is true, absent against "" is false, and two present texts go
  // to equal.
  if (!a || !b) return !a && !b;
  return equal(*a, *b);
}

OptionalWindow sampleAddWindow(CoreDataUtils& data, const WindowRef& window,
                               std::int32_t groupIndex) {
  auto bundleID = bundleIdentifierOf(*window);
  // A window whose application or bundle identifier is unknown yields nothing and writes nothing.
  if (!bundleID) return std::nullopt;
  WorkingGroupWindow record;
  record.groupIndex = groupIndex;
  record.bundleID = std::move(bundleID);
  record.title = window->title();
  auto& store = data.container();
  RecordId id = store.insert(std::move(record));
  data.save();
  // The copy is built from the stored record, so it carries the id the container assigned.
  return WorkingGroupWindowMirror::from(id, *store.find<WorkingGroupWindow>(id));
}

Effect<Windows> addWindow(CoreDataUtils& data, const WindowRef& window, std::int32_t groupIndex) {
  // The single record returned is discarded; the effect lists every record, the new one included.
  sampleAddWindow(data, window, groupIndex);
  return allRecords(data);
}

Effect<Windows> removeRecord(CoreDataUtils& data, const WorkingGroupWindowMirror& record) {
  auto& store = data.container();
  // A record already deleted is skipped without saving, and the list is still emitted.
  if (store.find<WorkingGroupWindow>(record.id)) {
    store.remove(record.id);
    data.save();
  }
  return allRecords(data);
}

// The other records of the updated record's application that carry its title.
std::vector<RecordId> duplicatesOf(const ObjectStore& store, const RecordId& updatedId,
                                   const WorkingGroupWindow& updated,
                                   const TextEquivalence& equal) {
  std::vector<RecordId> duplicates;
  for (const auto& record : store.fetchAll<WorkingGroupWindow>()) {
    if (record.id == updatedId) continue;
    if (sameStoredText(record.value.bundleID, updated.bundleID, equal) &&
        sameStoredText(record.value.title, updated.title, equal)) {
      duplicates.push_back(record.id);
    }
  }
  return duplicates;
}

Effect<Windows> updateRecord(CoreDataUtils& data, const TextEquivalence& equal,
                             const WorkingGroupWindowMirror& record) {
  auto& store = data.container();
  const auto* stored = store.find<WorkingGroupWindow>(record.id);
  if (!stored) return allRecords(data);
  // Only the group index and title come from the copy; the stored bundle identifier is kept.
  WorkingGroupWindow updated = *stored;
  updated.groupIndex = record.groupIndex;
  updated.title = record.title;
  store.update(record.id, updated);
  // Duplicates are searched after the update, so they are compared with the new title; example:
  // retitling a record to "Inbox" deletes any other record of that application titled "Inbox".
  for (const auto& duplicate : duplicatesOf(store, record.id, updated, equal)) {
    store.remove(duplicate);
  }
  // One save covers both the update and the removals.
  data.save();
  return allRecords(data);
}

OptionalWindow matchWindow(const TextEquivalence& equal, const WindowRef& window,
                           const Windows& candidates) {
  auto bundleID = bundleIdentifierOf(*window);
  if (!bundleID) return std::nullopt;
  const std::string title = window->title();
  // The first candidate in order wins; copies hold empty strings for absent texts, so an empty
  // stored title can match an untitled window.
  auto found = std::ranges::find_if(candidates, [&](const WorkingGroupWindowMirror& candidate) {
    return equal(candidate.bundleID, *bundleID) && equal(candidate.title, title);
  });
  if (found == candidates.end()) return std::nullopt;
  return *found;
}

}  // namespace

// Only the update and match closures copy equal; the others never compare text.
WorkingGroupClient WorkingGroupClient::live(CoreDataUtils& data, TextEquivalence equal) {
  return {
      .all = [&data] { return allRecords(data); },
      .add = [&data](WindowRef window,
                     std::int32_t groupIndex) { return addWindow(data, window, groupIndex); },
      .sampleAdd =
          [&data](WindowRef window, std::int32_t groupIndex) {
            return sampleAddWindow(data, window, groupIndex);
          },
      .remove = [&data](WorkingGroupWindowMirror record) { return removeRecord(data, record); },
      .update = [&data, equal](
                    WorkingGroupWindowMirror record) { return updateRecord(data, equal, record); },
      .match = [equal](WindowRef window,
                       Windows candidates) { return matchWindow(equal, window, candidates); },
  };
}

}  // namespace tilora
