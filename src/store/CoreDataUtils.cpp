/*
 * Opens the object store, ending the process when that fails, and saves pending changes, telling
 * standard error of a failed save only once per run of failures.
 */
#include "store/CoreDataUtils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

void tellUser(const std::string& line) {
  std::fputs(("tilora: " + line + "\n").c_str(), stderr);
}

}  // namespace

CoreDataUtils::CoreDataUtils(const std::filesystem::path& file) : file_(file) {
  auto result = ObjectStore::open(file);
  if (!result.store) {
    std::string message = "Unresolved error " + result.error + ", " + result.details + "\n";
    std::fputs(message.c_str(), stderr);
    std::exit(EXIT_FAILURE);
  }
  container_ = std::move(result.store);
  // The reason the store will not save is told once, at opening, and kept for problem().
  if (const auto& why = container_->whyNotSaving()) {
    problem_ = "The store " + file_.string() + " " + *why +
               ": Tilora runs without saving changes and leaves the file as it is.";
    tellUser(*problem_);
  }
}

void CoreDataUtils::save() {
  if (!container_->hasChanges()) return;
  auto error = container_->save();
  if (!error) {
    // Resetting after a success lets the next failure be told again.
    saveFailureTold_ = false;
    return;
  }
  debugLog("Unresolved error ", *error, ", {}");
  // Later consecutive failures are only logged.
  if (saveFailureTold_) return;
  saveFailureTold_ = true;
  tellUser("Changes cannot be saved to " + file_.string() + " (" + *error +
           "): Tilora keeps them and tries again with the next change.");
}

}  // namespace tilora
