#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "store/CoreDataUtils.h"
#include "store/ExtraAppClient.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"
#include "support/StoreFile.h"

namespace tilora::testing {

// The three live clients on a real store file in a fresh folder, with a way to
// close the file and open it again as at the next start.
class ClientFixture : public ::testing::Test {
 protected:
  void reopen() { file_.reopen(); }

  CoreDataUtils& data() { return file_.data(); }
  ObjectStore& store() { return file_.store(); }

  // The rule the application's record points to, if it has a record and a rule.
  std::optional<RecordId> ruleOf(const std::string& bundleID) {
    for (const auto& app : store().fetchAll<RuledApp>()) {
      if (app.value.bundleID == bundleID) return app.value.rule;
    }
    return std::nullopt;
  }

  std::vector<RecordId> ruleIds() {
    std::vector<RecordId> ids;
    for (const auto& rule : store().fetchAll<Rule>()) ids.push_back(rule.id);
    return ids;
  }

  RuleClient rules;
  RuledAppClient ruledApps;
  ExtraAppClient extraApps;

 private:
  StoreFile file_{[this](CoreDataUtils& data) {
    rules = RuleClient::live(data);
    ruledApps = RuledAppClient::live(data);
    extraApps = ExtraAppClient::live(data);
  }};
};

}  // namespace tilora::testing
