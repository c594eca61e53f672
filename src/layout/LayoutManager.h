#pragma once

#include <string>

#include "arch/Scheduler.h"
#include "arch/Store.h"
#include "layout/LayoutManagerAction.h"
#include "layout/LayoutManagerEnvironment.h"
#include "layout/LayoutManagerState.h"
#include "store/CoreDataUtils.h"

namespace tilora {

// Owns the layout store. Window events, layout commands and rule hotkeys reach
// it through `send`; the menu, the key navigation and the working group read
// its state. Created once and kept for the life of the process. Main thread only.
class LayoutManager {
 public:
  using LayoutStore = Store<LayoutManagerState, LayoutManagerAction, LayoutManagerEnvironment>;

  // `ownBundleId` is the program's own application id (empty when it has none):
  // its windows are never laid out.
  LayoutManager(LayoutManagerEnvironment environment, const std::string& ownBundleId,
                Scheduler& scheduler);
  LayoutManager(const LayoutManager&) = delete;
  LayoutManager& operator=(const LayoutManager&) = delete;

  // Follows the object store's changes of rules and per-application settings,
  // then loads both. `data` must outlive the manager's use of it.
  void setUp(CoreDataUtils& data);
  // Whether setUp ran: before, the program is not set up (the first-run
  // window is still open) and the store knows no rules or windows.
  bool isSetUp() const { return isSetUp_; }

  void send(LayoutManagerAction action) { store_.send(std::move(action)); }
  const LayoutManagerState& state() const { return store_.state(); }

 private:
  // Judges a batch of changes by one record: the first inserted, else the
  // first updated, else the first deleted. A changed per-application record
  // or rule reloads both lists and lays out again the windows it concerns.
  void objectsDidChange(const ObjectStore& container, const StoreChanges& changes);

  LayoutStore store_;
  bool isSetUp_ = false;
};

}  // namespace tilora
