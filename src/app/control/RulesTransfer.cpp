/*
 * For export, turns the store's rules into a rules file text; for import, parses the request's
 * document first, checks that the store can save, applies the file in the requested mode, saves
 * once and answers with counts of rules and applications.
 */
#include "app/control/RulesTransfer.h"

#include <string>

#include "store/RulesFile.h"
#include "store/RulesImport.h"

namespace tilora {

namespace {

std::string counted(std::size_t count, const std::string& noun) {
  // E.g. counted(1, "rule") is "1 rule" and counted(3, "rule") is "3 rules".
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

const char* modeName(RulesImportMode mode) {
  return mode == RulesImportMode::replace ? "replace" : "merge";
}

}  // namespace

ControlAnswer RulesTransfer::exportRules(const ObjectStore& store) {
  return ControlAnswer::success(RulesFile::fromStore(store).text());
}

ControlAnswer RulesTransfer::importRules(ObjectStore& store, const ControlRequest& request,
                                         const KeyTable& keys) {
  auto parsed = RulesFile::parse(request.document, keys);
  if (auto* problem = std::get_if<std::string>(&parsed)) return ControlAnswer::failure(*problem);
  // Checked before applying, so a store that is not saving is left unchanged.
  if (const auto& why = store.whyNotSaving()) {
    return ControlAnswer::failure("Nothing was imported: the store " + *why + ".");
  }
  const auto summary = RulesImport::apply(store, std::get<RulesFile>(parsed), request.importMode);
  // save returns an error text on failure and nothing on success.
  if (auto error = store.save()) {
    return ControlAnswer::failure("The imported rules could not be saved: " + *error);
  }
  return ControlAnswer::success("Imported " + counted(summary.rules, "rule") + " for " +
                                counted(summary.applications, "application") + " (" +
                                modeName(request.importMode) + ").");
}

}  // namespace tilora
