/*
 * Builds the live per-application client. Each operation finds the application's record by bundle
 * ID and changes a flag or its rule link. It then writes the record back, or deletes it once it
 * carries nothing, saves, and emits the refreshed list. Flags are chosen through a pointer to a
 * bool member, so one toggle routine serves both main-window-only and excluded.
 */
#include "store/RuledAppClient.h"

#include "store/FindRule.h"
#include "store/FirstRuledApp.h"

namespace tilora {
namespace {

using RuledApps = RuledAppClient::RuledApps;
using Flag = bool RuledApp::*;

Effect<RuledApps> listRuledApps(const CoreDataUtils& data) {
  const ObjectStore& store = data.container();
  RuledApps apps;
  for (const auto& app : store.fetchAll<RuledApp>()) {
    // Each mirror keeps a handle on the application's rule only if that rule is still in the
    // store.
    apps.push_back(RuledAppMirror::from(app.value, store));
  }
  return Effect<RuledApps>::send(std::move(apps));
}

bool carriesNothing(const RuledApp& app) {
  return !app.rule && !app.mainOnly && !app.deactivated;
}

// Writes the record back, or deletes it when it no longer carries anything.
void keepOrDelete(ObjectStore& store, const StoredRecord<RuledApp>& app) {
  if (carriesNothing(app.value)) {
    store.remove(app.id);
  } else {
    store.update(app.id, app.value);
  }
}

// Flips `flag` of the application's record, creating the record with the
// flag on when there is none.
Effect<RuledApps> toggleFlag(CoreDataUtils& data, const std::string& bundleID, Flag flag) {
  ObjectStore& store = data.container();
  if (auto app = firstRuledApp(store, bundleID)) {
    // Turning off the last thing a record carries deletes it. For example, an application with
    // only mainOnly set loses its record on its next mainOnly toggle.
    app->value.*flag = !(app->value.*flag);
    keepOrDelete(store, *app);
  } else {
    RuledApp created{.bundleID = bundleID};
    created.*flag = true;
    store.insert(created);
  }
  data.save();
  return listRuledApps(data);
}

// The rule the application leaves keeps living, even with no application left.
Effect<RuledApps> toggleRule(CoreDataUtils& data, const std::string& bundleID,
                             const RuleMirror& rule) {
  ObjectStore& store = data.container();
  // When findRule yields nothing, the call changes nothing, skips the save and emits nothing.
  auto ruleId = findRule(store, rule.id);
  if (!ruleId) return Effect<RuledApps>::none();
  if (auto app = firstRuledApp(store, bundleID)) {
    // Choosing the rule the application already has detaches it. Any other rule, or none, is
    // replaced by this one.
    if (app->value.rule == ruleId) {
      app->value.rule.reset();
    } else {
      app->value.rule = ruleId;
    }
    keepOrDelete(store, *app);
  } else {
    // With no record yet, a new one is created attached to the rule, with both flags off.
    store.insert(RuledApp{.bundleID = bundleID, .rule = ruleId});
  }
  data.save();
  return listRuledApps(data);
}

}  // namespace

RuledAppClient RuledAppClient::live(CoreDataUtils& data) {
  return {
      .all = [&data] { return listRuledApps(data); },
      .toggleMainOnly =
          [&data](std::string bundleID) { return toggleFlag(data, bundleID, &RuledApp::mainOnly); },
      .toggleExcluded =
          [&data](std::string bundleID) {
            return toggleFlag(data, bundleID, &RuledApp::deactivated);
          },
      .toggleRuledApp = [&data](std::string bundleID,
                                RuleMirror rule) { return toggleRule(data, bundleID, rule); },
  };
}

}  // namespace tilora
