#include "store/WindowClient.h"

#include <cstdint>
#include <optional>
#include <unordered_set>
#include <utility>

namespace tilora {

namespace {

using StoredLayout = StoredRecord<Layout>;

Rect frameOf(const Layout& layout) {
  return {layout.x, layout.y, layout.w, layout.h};
}

// What one pass over the stored layouts finds for a new window of `bundle`.
struct LayoutSearch {
  const StoredLayout* exact = nullptr;         // first unbound with the same title and monitor
  const StoredLayout* sameTitle = nullptr;     // first unbound with the same title
  const StoredLayout* firstUnbound = nullptr;  // first unbound of the application
  std::int32_t applicationRecords = 0;         // every record of the application, bound or not
};

// Stops at the first exact match: the counts are only needed when there is none.
LayoutSearch searchLayouts(const std::vector<StoredLayout>& layouts, const std::string& bundle,
                           const std::unordered_set<RecordId>& used, const std::string& title,
                           const std::string& monitors) {
  LayoutSearch search;
  for (const auto& stored : layouts) {
    const Layout& layout = stored.value;
    if (layout.bundleID != bundle) continue;
    ++search.applicationRecords;
    if (used.contains(stored.id)) continue;
    if (!search.firstUnbound) search.firstUnbound = &stored;
    if (layout.windowTitles != title) continue;
    if (layout.monitors == monitors) {
      search.exact = &stored;
      return search;
    }
    if (!search.sameTitle) search.sameTitle = &stored;
  }
  return search;
}

LayoutMirror insertLayout(CoreDataUtils& data, Layout layout) {
  RecordId id = data.container().insert(layout);
  data.save();
  return LayoutMirror::from(id, layout);
}

// The record a new window is restored from: an exact match, or the new
// record to store for it.
struct LayoutMatch {
  std::optional<LayoutMirror> exact;
  Layout fresh;
};

LayoutMatch findLayout(CoreDataUtils& data, const std::string& bundle,
                       const std::vector<RecordId>& usedRecords, const std::string& title,
                       const std::string& monitors, const Rect& frame) {
  std::unordered_set<RecordId> used(usedRecords.begin(), usedRecords.end());
  auto search = searchLayouts(data.container().fetchAll<Layout>(), bundle, used, title, monitors);
  if (search.exact) return {LayoutMirror::from(search.exact->id, search.exact->value), {}};
  // A known title on another monitor, or a new title, starts from a frame the
  // application already has; an application without unbound records keeps
  // the window where it is.
  const StoredLayout* model = search.sameTitle ? search.sameTitle : search.firstUnbound;
  Rect start = model ? frameOf(model->value) : frame;
  return {std::nullopt,
          {.bundleID = bundle,
           .h = start.height,
           .index = search.applicationRecords + 1,
           .monitors = monitors,
           .w = start.width,
           .windowTitles = title,
           .x = start.x,
           .y = start.y}};
}

// `store`: the new record is stored (matching), else given without an id
// (peeking, for a window not shown yet).
Effect<LayoutMirror> lookUpStoredLayout(CoreDataUtils& data, bool store, const std::string& bundle,
                                        const std::vector<RecordId>& usedRecords,
                                        const std::string& title, const std::string& monitors,
                                        const Rect& frame) {
  auto match = findLayout(data, bundle, usedRecords, title, monitors, frame);
  if (match.exact) return Effect<LayoutMirror>::send(std::move(*match.exact));
  if (!store) return Effect<LayoutMirror>::send(LayoutMirror::from(RecordId{}, match.fresh));
  return Effect<LayoutMirror>::send(insertLayout(data, std::move(match.fresh)));
}

bool holdsWindowState(const Layout& layout, const Rect& frame, bool fullScreen,
                      const std::string& title, const std::string& monitors) {
  return frameOf(layout) == frame && layout.windowTitles == title && layout.monitors == monitors &&
         layout.isFullscreen == fullScreen;
}

// Deletes every record but `kept` that `bundle` has for this title and monitor.
void removeDuplicates(ObjectStore& store, const RecordId& kept, const std::string& bundle,
                      const std::string& title, const std::string& monitors) {
  std::vector<RecordId> duplicates;
  for (const auto& stored : store.fetchAll<Layout>()) {
    const Layout& layout = stored.value;
    if (stored.id != kept && layout.windowTitles == title && layout.monitors == monitors &&
        layout.bundleID == bundle) {
      duplicates.push_back(stored.id);
    }
  }
  for (const auto& id : duplicates) store.remove(id);
}

Effect<LayoutMirror> updateStoredLayout(CoreDataUtils& data, const RecordId& record,
                                        const Rect& frame, bool fullScreen,
                                        const std::string& title, const std::string& bundle,
                                        const std::string& monitors) {
  if (title.empty()) return Effect<LayoutMirror>::none();
  ObjectStore& store = data.container();
  const Layout* current = store.find<Layout>(record);
  if (!current || holdsWindowState(*current, frame, fullScreen, title, monitors)) {
    return Effect<LayoutMirror>::none();
  }
  Layout layout = *current;
  layout.x = frame.x;
  layout.y = frame.y;
  layout.w = frame.width;
  layout.h = frame.height;
  layout.windowTitles = title;
  layout.isFullscreen = fullScreen;
  layout.monitors = monitors;
  store.update(record, layout);
  removeDuplicates(store, record, bundle, title, monitors);
  data.save();
  return Effect<LayoutMirror>::send(LayoutMirror::from(record, layout));
}

}  // namespace

WindowClient WindowClient::live(CoreDataUtils& data) {
  return {
      .matchLayout = std::bind_front(lookUpStoredLayout, std::ref(data), true),
      .peekLayout = std::bind_front(lookUpStoredLayout, std::ref(data), false),
      .updateLayout = std::bind_front(updateStoredLayout, std::ref(data)),
  };
}

}  // namespace tilora
