#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "arch/Store.h"
#include "arch/TestScheduler.h"

namespace tilora::testing {

// Drives a store step by step and checks each step: the state it leaves and
// the actions the store reduced because of it. Reads as the behaviour:
//
//   tester.send(Action{Start{}}, [](State& s) { s.running = true; }, {Action{Started{}}});
//   tester.advance(2.0, [](State& s) { s.running = false; }, {Action{Stop{}}});
template <class State, class Action, class Environment>
class StoreTester {
 public:
  using TestedStore = Store<State, Action, Environment>;
  using Change = std::function<void(State&)>;

  StoreTester(State initial, typename TestedStore::Reducer reducer, Environment environment,
              TestScheduler& scheduler)
      : scheduler_(scheduler),
        expected_(initial),
        store_(std::move(initial), std::move(reducer), std::move(environment), scheduler) {
    store_.observe([this](const Action& action, const State&) { reduced_.push_back(action); });
  }

  // Sends `action`. Afterwards the state must equal the previous state with
  // `change` applied, and `received` must be what was reduced after `action`
  // before the send returned.
  void send(const Action& action, const Change& change = {}, std::vector<Action> received = {}) {
    reduced_.clear();
    store_.send(action);
    ASSERT_FALSE(reduced_.empty());
    EXPECT_TRUE(reduced_.front() == action) << "the sent action was not reduced first";
    reduced_.erase(reduced_.begin());
    check(change, received);
  }

  // Runs the main queue for `seconds` of virtual time and checks as `send` does.
  void advance(double seconds, const Change& change = {}, std::vector<Action> received = {}) {
    reduced_.clear();
    scheduler_.advance(seconds);
    check(change, received);
  }

  // Runs what is due on the main queue now and checks as `send` does.
  void runUntilIdle(const Change& change = {}, std::vector<Action> received = {}) {
    advance(0, change, std::move(received));
  }

  const State& state() const { return store_.state(); }
  TestedStore& store() { return store_; }

 private:
  void check(const Change& change, const std::vector<Action>& received) {
    if (change) change(expected_);
    EXPECT_TRUE(store_.state() == expected_) << "the state differs from the expected state";
    EXPECT_EQ(reduced_.size(), received.size()) << "a different number of actions was received";
    for (std::size_t i = 0; i < std::min(reduced_.size(), received.size()); ++i) {
      EXPECT_TRUE(reduced_[i] == received[i]) << "received action " << i << " differs";
    }
    expected_ = store_.state();
  }

  TestScheduler& scheduler_;
  State expected_;
  TestedStore store_;
  std::vector<Action> reduced_;
};

}  // namespace tilora::testing
