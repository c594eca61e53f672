#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/x11/X11ClientProperties.h"

namespace tilora {

// The installed desktop entries as the application-id lookup needs them,
// kept between lookups: the ids of the entries GIO lists (g_app_info_get_all),
// and their StartupWMClass values and id stems, lowercased (ASCII), each
// naming the first entry in GIO's list that has it.
//
// The index is rebuilt on the first lookup after GIO reports that the
// installed applications changed (GAppInfoMonitor "changed"). GIO sends that
// report right after it forgets what it read of the application folders, so
// each rebuild sees what g_app_info_get_all answers at that time, and the
// index never holds an older view than GIO's own. The report arrives on a main
// context of the index's own, which each lookup dispatches without waiting:
// no GLib main loop has to run, and while nothing changed no file is read.
//
// Any thread may look up; lookups take turns.
class ApplicationIdIndex {
 public:
  ApplicationIdIndex();
  ~ApplicationIdIndex();
  ApplicationIdIndex(const ApplicationIdIndex&) = delete;
  ApplicationIdIndex& operator=(const ApplicationIdIndex&) = delete;

  // The id of the first entry whose StartupWMClass names the window's WM_CLASS
  // class or instance, ignoring case; else of the first entry whose id stem
  // (the id without ".desktop") does.
  std::optional<std::string> idForClass(const ClientProperties& client);
  // Whether GIO lists an entry with this id (hidden entries are not listed).
  bool lists(const std::string& id);
  // How many times the index was built.
  std::size_t builds() const { return builds_.load(); }

 private:
  // A lowercased name and the position in GIO's list of the first entry with it.
  using Names = std::unordered_map<std::string, std::size_t>;

  // GIO's reports of changes, on a main context of their own.
  class Reports;

  void refresh();
  void rebuild();
  std::optional<std::string> firstNaming(const Names& names, const ClientProperties& client) const;

  std::mutex mutex_;
  bool stale_ = true;
  std::unique_ptr<Reports> reports_;
  std::vector<std::string> ids_;
  std::unordered_set<std::string> listed_;
  Names wmClasses_;
  Names stems_;
  std::atomic<std::size_t> builds_{0};
};

}  // namespace tilora
