/*
 * Indexes GIO's installed application entries: ids in GIO's order, a set of those ids, and maps
 * from ASCII-lowercased StartupWMClass values and id stems to the position of the first entry with
 * them. Reports owns a private main context on which GAppInfoMonitor's changed signal sets stale_.
 * Each lookup takes the mutex, drains that context through refresh, and rebuilds when stale_ is
 * set. stale_ starts true, so the first lookup builds the index.
 */
#include "platform/x11/ApplicationIdIndex.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <memory>
#include <string_view>

namespace tilora {

namespace {

constexpr std::string_view kSuffix = ".desktop";

bool endsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// ASCII case folding, as g_ascii_strncasecmp compares.
std::string folded(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return g_ascii_tolower(c); });
  return lower;
}

struct FreeList {
  // The list from g_app_info_get_all holds a reference to each entry, so each object is unreffed
  // together with the list.
  void operator()(GList* list) const { g_list_free_full(list, g_object_unref); }
};

// Keeps the first position for each name; empty names name nothing.
void note(std::unordered_map<std::string, std::size_t>& names, std::string_view name,
          std::size_t position) {
  // Names are stored folded, and lookups fold too, so "Firefox" and "firefox" meet.
  if (!name.empty()) names.try_emplace(folded(name), position);
}

}  // namespace

class ApplicationIdIndex::Reports {
 public:
  // The monitor reports on the main context that is the thread's default when
  // it is obtained; it is released under that context too.
  explicit Reports(bool& changed) : changed_(&changed), context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
    monitor_ = g_app_info_monitor_get();
    g_main_context_pop_thread_default(context_);
    // The handler's data is the flag pointer, which the destructor passes again to disconnect this
    // handler.
    g_signal_connect(monitor_, "changed", G_CALLBACK(onChanged), changed_);
  }
  ~Reports() {
    g_signal_handlers_disconnect_by_data(monitor_, changed_);
    g_main_context_push_thread_default(context_);
    g_object_unref(monitor_);
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  Reports(const Reports&) = delete;
  Reports& operator=(const Reports&) = delete;

  // Takes the reports that came, without waiting for any.
  void take() {
    // FALSE means no blocking: the loop ends once a pass dispatches nothing.
    while (g_main_context_iteration(context_, FALSE)) {
    }
  }

 private:
  static void onChanged(GAppInfoMonitor*, gpointer changed) { *static_cast<bool*>(changed) = true; }

  bool* changed_;
  GMainContext* context_;
  GAppInfoMonitor* monitor_;
};

ApplicationIdIndex::ApplicationIdIndex() : reports_(std::make_unique<Reports>(stale_)) {}

ApplicationIdIndex::~ApplicationIdIndex() = default;

std::optional<std::string> ApplicationIdIndex::idForClass(const ClientProperties& client) {
  std::lock_guard lock(mutex_);
  refresh();
  if (auto id = firstNaming(wmClasses_, client)) return id;
  return firstNaming(stems_, client);
}

bool ApplicationIdIndex::lists(const std::string& id) {
  std::lock_guard lock(mutex_);
  refresh();
  return listed_.contains(id);
}

// Called with the lock held: the reports are dispatched here, on the looking
// up thread, so `stale_` is only touched under the lock.
void ApplicationIdIndex::refresh() {
  reports_->take();
  if (stale_) rebuild();
}

void ApplicationIdIndex::rebuild() {
  // Every table is cleared and refilled from scratch, since positions stored in the name maps
  // index ids_.
  stale_ = false;
  ids_.clear();
  listed_.clear();
  wmClasses_.clear();
  stems_.clear();
  std::unique_ptr<GList, FreeList> entries(g_app_info_get_all());
  for (GList* item = entries.get(); item; item = item->next) {
    // Only desktop-file entries carry a StartupWMClass; other kinds of entry, and entries without
    // an id, are skipped.
    if (!G_IS_DESKTOP_APP_INFO(item->data)) continue;
    auto* info = G_DESKTOP_APP_INFO(item->data);
    const char* id = g_app_info_get_id(G_APP_INFO(info));
    if (!id) continue;
    const std::string_view name(id);
    // The entry's index in ids_, which is also its rank among the kept entries of GIO's list.
    const std::size_t position = ids_.size();
    ids_.emplace_back(name);
    listed_.emplace(name);
    if (const char* wmClass = g_desktop_app_info_get_startup_wm_class(info)) {
      note(wmClasses_, wmClass, position);
    }
    // The stem drops ".desktop": "org.gnome.Terminal.desktop" is stored as "org.gnome.terminal".
    if (endsWith(name, kSuffix))
      note(stems_, name.substr(0, name.size() - kSuffix.size()), position);
  }
  // builds_ is atomic so builds() can be read without the lock.
  ++builds_;
}

std::optional<std::string> ApplicationIdIndex::firstNaming(const Names& names,
                                                           const ClientProperties& client) const {
  std::optional<std::size_t> first;
  // Class and instance are both tried, and the lower position wins, so the answer is the earliest
  // entry that either name matches.
  for (const std::string* name : {&client.className, &client.instanceName}) {
    if (name->empty()) continue;
    const auto found = names.find(folded(*name));
    if (found != names.end() && (!first || found->second < *first)) first = found->second;
  }
  if (!first) return std::nullopt;
  return ids_[*first];
}

}  // namespace tilora
