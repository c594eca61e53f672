#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "arch/TestScheduler.h"
#include "platform/sim/SimDesktop.h"
#include "preferences/PreferenceReducer.h"
#include "store/AppCatalogue.h"
#include "support/StoreFile.h"
#include "support/StoreTester.h"

namespace tilora::testing {

// The preference store on the live clients over a real store file in a fresh
// folder, and a catalogue of simulated desktop entries. Editor ids are
// numbered 1, 2, … in the order they are made.
class PreferenceStoreFixture : public ::testing::Test {
 protected:
  using Tester = StoreTester<PreferenceState, PreferenceAction, PreferenceEnvironment>;

  static Uuid numbered(std::uint8_t n) {
    Uuid::Bytes bytes{};
    bytes[15] = n;
    return Uuid(bytes);
  }

  // Installs an application entry in the system folder, named `name`.
  void install(const std::string& bundleID, const std::string& name) {
    sim.workspace().addApplication("/usr/share/applications/" + bundleID, {bundleID, name});
  }

  RuleMirror storedRule(Rule rule) {
    const RecordId id = file.store().insert(rule);
    file.data().save();
    return RuleMirror::from(id, rule);
  }

  PreferenceEnvironment environment() {
    return {.appClient = AppClient::live(catalogue),
            .ruledAppClient = RuledAppClient::live(file.data()),
            .extraAppClient = ExtraAppClient::live(file.data()),
            .ruleClient = RuleClient::live(file.data()),
            .mainQueue = scheduler,
            .uuid = [this] { return numbered(++madeIds); }};
  }

  // The ruled apps as the client lists them now.
  std::vector<RuledAppMirror> ruledApps() {
    return emitted(RuledAppClient::live(file.data()).all());
  }

  TestScheduler scheduler;
  SimDesktop sim{scheduler};
  AppCatalogue catalogue{sim.workspace(), sim.workspace()};
  StoreFile file{[](CoreDataUtils&) {}};
  std::uint8_t madeIds = 0;
  Tester tester{PreferenceState{}, reducePreference, environment(), scheduler};
};

}  // namespace tilora::testing
