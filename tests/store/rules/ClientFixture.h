#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "store/CoreDataUtils.h"
#include "store/ExtraAppClient.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"
#include "support/EffectResults.h"
#include "support/TempDir.h"

namespace tilora::testing {

// The three live clients on a real store file in a fresh folder, with a way to
// close the file and open it again as at the next start.
class ClientFixture : public ::testing::Test {
 protected:
  ClientFixture() { open(); }

  void reopen() {
    data_.reset();
    open();
  }

  CoreDataUtils& data() { return *data_; }
  ObjectStore& store() { return data_->container(); }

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
  void open() {
    data_ = std::make_unique<CoreDataUtils>(dir_ / "Tilora3.sqlite");
    rules = RuleClient::live(*data_);
    ruledApps = RuledAppClient::live(*data_);
    extraApps = ExtraAppClient::live(*data_);
  }

  TempDir dir_;
  std::unique_ptr<CoreDataUtils> data_;
};

// The one value `effect` emits; a failure when it emits none or several.
template <class Output>
Output onlyResult(const Effect<Output>& effect) {
  auto results = effectResults(effect);
  if (results.size() != 1) {
    ADD_FAILURE() << "the effect emitted " << results.size() << " values instead of one";
    return Output{};
  }
  return results.front();
}

}  // namespace tilora::testing
