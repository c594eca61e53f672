/*
 * Drives a small counter feature through the store to check how effects are delivered.
 * Reducer-sent actions run right after the current one, while sends from an observer are queued.
 * Main-queue and delayed effects wait on the virtual scheduler, and cancellation drops undelivered
 * work tagged with an identifier. StoreTester checks the state and fed-back actions after each
 * step; Store is used directly where observers or destruction matter. The last tests build Effect
 * values alone to check map, flatMap and optional.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "arch/Store.h"
#include "arch/TestScheduler.h"
#include "support/StoreTester.h"

namespace tilora {
namespace {

// A small counter feature that exercises every kind of effect.
struct CounterState {
  int count = 0;
  std::vector<std::string> log;

  // Defaulted equality lets expected and actual states be compared whole, log included.
  bool operator==(const CounterState&) const = default;
};

struct Increment {
  bool operator==(const Increment&) const = default;
};
struct IncrementTwiceInline {  // sends two increments to its own store
  bool operator==(const IncrementTwiceInline&) const = default;
};
struct IncrementLater {  // on a later turn of the main queue
  bool operator==(const IncrementLater&) const = default;
};
struct IncrementAfter {
  // Delay in virtual seconds, passed to delayed().
  double seconds = 0;
  bool operator==(const IncrementAfter&) const = default;
};
struct CancelPending {
  bool operator==(const CancelPending&) const = default;
};
struct Note {
  std::string text;
  bool operator==(const Note&) const = default;
};

using CounterAction = std::variant<Increment, IncrementTwiceInline, IncrementLater, IncrementAfter,
                                   CancelPending, Note>;

struct CounterEnvironment {};

// One identifier tags both the IncrementLater and the IncrementAfter effects, so a single
// CancelPending drops either kind.
const CancelId kCounterCancelId{"counter"};

// Increment and Note change state directly; the other actions only return effects. The final line
// assumes a Note, since every other alternative returned earlier.
Effect<CounterAction> reduceCounter(CounterState& state, const CounterAction& action,
                                    CounterEnvironment&) {
  using E = Effect<CounterAction>;
  if (std::holds_alternative<Increment>(action)) {
    ++state.count;
    state.log.push_back("increment at " + std::to_string(state.count));
    return E::none();
  }
  if (std::holds_alternative<IncrementTwiceInline>(action)) {
    state.log.push_back("twice");
    // merge keeps the two sends in order, so the log gets "increment at 1" before "after
    // increments", both after "twice".
    return E::merge({E::send(Increment{}), E::send(Note{"after increments"})});
  }
  if (std::holds_alternative<IncrementLater>(action)) {
    // Nothing changes during this reduce; the increment arrives only when the scheduler runs the
    // main queue.
    return E::send(Increment{}).receiveOnMainQueue().cancellable(kCounterCancelId);
  }
  if (const auto* after = std::get_if<IncrementAfter>(&action)) {
    return E::send(Increment{}).delayed(after->seconds).cancellable(kCounterCancelId);
  }
  if (std::holds_alternative<CancelPending>(action)) {
    return E::cancel(kCounterCancelId);
  }
  state.log.push_back(std::get<Note>(action).text);
  return E::none();
}

using Tester = testing::StoreTester<CounterState, CounterAction, CounterEnvironment>;

class StoreTest : public ::testing::Test {
 protected:
  TestScheduler scheduler;
  // The tester is built on the fixture's scheduler, which tests also query directly through
  // pendingCount and advance.
  Tester tester{CounterState{}, reduceCounter, CounterEnvironment{}, scheduler};
};

TEST_F(StoreTest, ActionsSentByTheReducerRunAfterTheCurrentOneBeforeSendReturns) {
  // The closure turns the previous state into the expected one. The list gives the actions the
  // effects feed back, in order.
  tester.send(IncrementTwiceInline{},
              [](CounterState& s) {
                s.count = 1;
                s.log = {"twice", "increment at 1", "after increments"};
              },
              {Increment{}, Note{"after increments"}});
}

TEST_F(StoreTest, SendFromAnObserverIsQueuedNotNested) {
  Store<CounterState, CounterAction, CounterEnvironment> store(CounterState{}, reduceCounter,
                                                               CounterEnvironment{}, scheduler);
  std::vector<int> countsSeen;
  bool resent = false;
  // The observer sees each reduced action with the state after it. The resent flag limits it to
  // one re-send, so the Note it sends does not trigger another.
  store.observe([&](const CounterAction&, const CounterState& state) {
    countsSeen.push_back(state.count);
    if (!resent) {
      resent = true;
      store.send(Note{"from observer"});
      // The note is not reduced inside this call.
      EXPECT_EQ(store.state().log.back(), "increment at 1");
    }
  });
  store.send(Increment{});
  EXPECT_EQ(store.state().log, (std::vector<std::string>{"increment at 1", "from observer"}));
  // The observer runs twice, both times at count 1: once for the Increment and once for the queued
  // Note, which changes only the log.
  EXPECT_EQ(countsSeen, (std::vector<int>{1, 1}));
}

TEST_F(StoreTest, MainQueueEffectDeliversOnALaterTurn) {
  tester.send(IncrementLater{});
  // Sending only schedules the main-queue effect, so the count stays 0 until the queue runs.
  EXPECT_EQ(tester.state().count, 0);
  tester.runUntilIdle(
      [](CounterState& s) {
        s.count = 1;
        s.log = {"increment at 1"};
      },
      {Increment{}});
}

TEST_F(StoreTest, DelayedEffectFiresAtItsVirtualTime) {
  tester.send(IncrementAfter{2.0});
  // Advancing 1.999 seconds leaves the effect short of its 2-second due time; the further 0.001
  // reaches it.
  tester.advance(1.999);
  tester.advance(0.001,
                 [](CounterState& s) {
                   s.count = 1;
                   s.log = {"increment at 1"};
                 },
                 {Increment{}});
}

TEST_F(StoreTest, TaggingWithAnIdentifierKeepsEarlierEffectsUnderIt) {
  // Both effects carry the same identifier, yet the second does not replace the first: both fire
  // at 1 second, in send order.
  tester.send(IncrementAfter{1.0});
  tester.send(IncrementAfter{1.0});
  tester.advance(1.0,
                 [](CounterState& s) {
                   s.count = 2;
                   s.log = {"increment at 1", "increment at 2"};
                 },
                 {Increment{}, Increment{}});
}

TEST_F(StoreTest, CancellingDropsEveryUndeliveredEffectUnderTheIdentifier) {
  tester.send(IncrementLater{});
  tester.send(IncrementAfter{1.0});
  // One cancel removes both the main-queue effect and the delayed one, so advancing 5 seconds
  // leaves nothing pending.
  tester.send(CancelPending{});
  tester.advance(5.0);
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST_F(StoreTest, CancellingAfterDeliveryChangesNothing) {
  tester.send(IncrementLater{});
  tester.runUntilIdle(
      [](CounterState& s) {
        s.count = 1;
        s.log = {"increment at 1"};
      },
      {Increment{}});
  // The identifier covers nothing now, so this cancel leaves the IncrementAfter sent next
  // untouched.
  tester.send(CancelPending{});
  tester.send(IncrementAfter{1.0});
  tester.advance(1.0,
                 [](CounterState& s) {
                   s.count = 2;
                   s.log.push_back("increment at 2");
                 },
                 {Increment{}});
}

TEST_F(StoreTest, DestroyedStoreLeavesNoRunnableWork) {
  {
    Store<CounterState, CounterAction, CounterEnvironment> store(CounterState{}, reduceCounter,
                                                                 CounterEnvironment{}, scheduler);
    store.send(IncrementAfter{1.0});
    store.send(IncrementLater{});
  }
  scheduler.advance(2.0);  // would touch the destroyed store if its work were still queued
  EXPECT_EQ(scheduler.pendingCount(), 0u);
}

TEST(EffectTest, MapTurnsOutputsIntoActionsAndKeepsDelivery) {
  TestScheduler scheduler;
  // map turns the emitted 41 into 42 but keeps the main-queue delivery the effect already had.
  auto effect = Effect<int>::send(41).receiveOnMainQueue().map([](int v) { return v + 1; });
  ASSERT_EQ(effect.items().size(), 1u);
  EXPECT_EQ(effect.items()[0].delivery, Effect<int>::Delivery::mainQueue);
  int seen = 0;
  // Calling work with an emit function runs the item directly, with no store or scheduler.
  effect.items()[0].work([&](int v) { seen = v; });
  EXPECT_EQ(seen, 42);
}

TEST(EffectTest, FlatMapRunsTheInnerEffectAtOnceUnderTheOuterDeliveryAndIdentifiers) {
  const CancelId id{"outer"};
  int innerRuns = 0;
  // The result keeps the outer main-queue delivery and identifier; the inner delayed(5.0) does not
  // change the reported delivery.
  auto effect = Effect<int>::send(2).receiveOnMainQueue().cancellable(id).flatMap([&](int v) {
    return Effect<std::string>::run([&innerRuns, v](const Effect<std::string>::Emit& emit) {
             ++innerRuns;
             // std::string(2, 'a') gives "aa", so the outer value 2 reaches the inner work as a
             // repeat count.
             emit(std::string(v, 'a'));
             emit("b");
           })
        .delayed(5.0);
  });
  ASSERT_EQ(effect.items().size(), 1u);
  EXPECT_EQ(effect.items()[0].delivery, Effect<std::string>::Delivery::mainQueue);
  EXPECT_EQ(effect.items()[0].ids, std::vector<CancelId>{id});
  EXPECT_EQ(innerRuns, 0) << "nothing runs before the effect is delivered";

  std::vector<std::string> seen;
  effect.items()[0].work([&](std::string v) { seen.push_back(std::move(v)); });
  EXPECT_EQ(seen, (std::vector<std::string>{"aa", "b"}));
  EXPECT_EQ(innerRuns, 1);
}

TEST(EffectTest, OptionalWithoutValueIsNone) {
  // isNone reports true here only for the empty optional.
  EXPECT_TRUE(Effect<int>::optional(std::nullopt).isNone());
  EXPECT_FALSE(Effect<int>::optional(3).isNone());
}

}  // namespace
}  // namespace tilora
