/*
 * Wraps the layout store, built from the initial state for the program's own bundle id with
 * reduceLayoutManager as its reducer. setUp subscribes to the object store's change batches and
 * requests both lists. Each later batch is narrowed to one record, and only a per-application
 * record or a rule leads to work: both lists are requested again, then the matching follow-up
 * action is sent.
 */
#include "layout/LayoutManager.h"

#include <optional>
#include <utility>
#include <variant>

#include "layout/LayoutManagerReducer.h"

namespace tilora {

namespace {

// Only one record per batch is judged. With two inserted and one updated, the first inserted wins
// and the rest are ignored; an all-empty batch gives null.
const ChangedRecord* pickedRecord(const StoreChanges& changes) {
  if (!changes.inserted.empty()) return &changes.inserted.front();
  if (!changes.updated.empty()) return &changes.updated.front();
  if (!changes.deleted.empty()) return &changes.deleted.front();
  return nullptr;
}

// What the layout store is told about a changed record, after reloading; none
// for records it does not follow.
std::optional<LayoutManagerAction> followUp(const ObjectStore& container,
                                            const ChangedRecord& record) {
  if (const auto* app = std::get_if<RuledApp>(&record.value)) {
    return LayoutAction::RuledAppUpdated{RuledAppMirror::from(*app, container)};
  }
  if (std::holds_alternative<Rule>(record.value)) return LayoutAction::RuleUpdated{record.id};
  return std::nullopt;
}

}  // namespace

LayoutManager::LayoutManager(LayoutManagerEnvironment environment, const std::string& ownBundleId,
                             Scheduler& scheduler)
    : store_(LayoutManagerState::initial(ownBundleId), reduceLayoutManager, std::move(environment),
             scheduler) {}

void LayoutManager::setUp(CoreDataUtils& data) {
  isSetUp_ = true;
  ObjectStore& container = data.container();
  // The listener holds this manager and the container by reference, so both must outlive it.
  container.addChangeListener(
      [this, &container](const StoreChanges& changes) { objectsDidChange(container, changes); });
  send(LayoutAction::AllRuledApp{});
  send(LayoutAction::AllRules{});
}

void LayoutManager::objectsDidChange(const ObjectStore& container, const StoreChanges& changes) {
  const ChangedRecord* record = pickedRecord(changes);
  if (!record) return;
  auto action = followUp(container, *record);
  if (!action) return;
  send(LayoutAction::AllRules{});
  send(LayoutAction::AllRuledApp{});
  send(std::move(*action));
}

}  // namespace tilora
