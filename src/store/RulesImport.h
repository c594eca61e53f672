#pragma once

#include <cstddef>

#include "store/ObjectStore.h"
#include "store/RulesFile.h"
#include "store/RulesImportMode.h"

namespace tilora {

// Brings a checked rules file into the store's records, as pending changes:
// the caller saves them, all in one batch.
//
// replace: every rule, ruled app, extra app and rule hotkey goes, the global
// hotkeys stay, and the file's take their place.
// merge: each file rule takes the place of an equal stored rule (same mode,
// grid, cells and screen) or comes in as a new one, its hotkey replacing the
// rule's; each application the file names gets the rule and flags the file
// gives it; the others stay as they are;
// missing extra applications are added.
class RulesImport {
 public:
  struct Summary {
    std::size_t rules = 0;
    // Applications under the file's rules.
    std::size_t applications = 0;
  };

  static Summary apply(ObjectStore& store, const RulesFile& file, RulesImportMode mode);

 private:
  RulesImport(ObjectStore& store, const RulesFile& file) : store_(store), file_(file) {}

  void removeEverything();
  void bringRules(RulesImportMode mode);
  // A stored rule equal to `rule` that no earlier file rule took; none when there is none.
  std::optional<RecordId> equalStoredRule(const RulesFileRule& rule) const;
  void setHotkey(const RecordId& rule, const KeyChord& chord);
  void bringApplications();
  void bringApplication(const std::string& bundleID);
  void bringExtraApplications();

  ObjectStore& store_;
  const RulesFile& file_;
  // The record of each file rule, in file order.
  std::vector<RecordId> ruleIds_;
  // Stored rules before the import that no file rule took yet.
  std::vector<RecordId> untaken_;
};

}  // namespace tilora
