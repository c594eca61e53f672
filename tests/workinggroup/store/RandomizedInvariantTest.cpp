/*
 * Runs the working group store through 3000 random steps per seed, settling the main queue after
 * each. The steps cover window opens, closes, retitles and focus changes, relaunches, group and
 * panel actions, record edits and the passing of time. After every step it checks that the
 * numbered groups hold each window at most once and only known windows, that the state's records
 * equal the store file, and that each binding names a held record and a filed window. Each step
 * also says what the selection may do, checked against the selection taken before it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "workinggroup/store/WorkingGroupStoreFixture.h"

namespace tilora::testing {
namespace {

using namespace WorkingGroupActions;

// Drives the store with random window events and group actions on the
// simulated desktop, running the main queue after every step, and checks
// after each step what must always hold.
class RandomizedInvariantTest : public WorkingGroupStoreFixture,
                                public ::testing::WithParamInterface<unsigned> {
 protected:
  static constexpr int kSteps = 3000;

  // membership applies only the membership checks; selectionMoved also requires a usable selection
  // afterwards; selectionMovedOrKept accepts a usable selection or one equal to the selection
  // before the step.
  enum class Check { membership, selectionMoved, selectionMovedOrKept };

  // Seeding with the test parameter makes each seed replay the same sequence of steps, so the seed
  // and step in a failure message reproduce it.
  RandomizedInvariantTest() : random(GetParam()) {}

  // Uniform over 0 to count - 1 inclusive; count must be at least 1, so the helpers below check
  // for an empty list before picking.
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }
  bool chance(double p) { return std::bernoulli_distribution(p)(random); }

  std::optional<std::string> anyBundle() {
    // std::nullopt stands for an application launched without a bundle id, which shares one
    // byBundle entry through value_or.
    const std::vector<std::optional<std::string>> bundles{kEditor, kViewer, kTerminal, kOwnBundle,
                                                          std::nullopt};
    return bundles[pick(static_cast<int>(bundles.size()))];
  }
  std::string anyTitle() {
    // The empty title makes untitled windows occur as well.
    const std::vector<std::string> titles{"", "Notes", "Draft", "Final", "Mail"};
    return titles[pick(static_cast<int>(titles.size()))];
  }
  SimDesktop::WindowPtr anyWindow() {
    // Returns null when no window is known, and every caller tests the result before using it.
    const auto& known = sim.knownWindows();
    if (known.empty()) return nullptr;
    return known[pick(static_cast<int>(known.size()))];
  }
  SimDesktop::ApplicationPtr running(const std::optional<std::string>& bundle) {
    // Reuses the cached application for the bundle while it still runs, else launches a new one
    // and replaces the cached entry. For example, after case 4 terminates the editor, the next
    // call for kEditor launches a fresh instance.
    auto& application = byBundle[bundle.value_or("")];
    if (!application || !application->isRunning()) application = sim.launchApplication(bundle);
    return application;
  }
  std::optional<WorkingGroupWindowMirror> anyRecord() {
    // Picks from the records the reducer holds in memory, not from the store file.
    const auto& records = state().workingGroupWindows;
    if (records.empty()) return std::nullopt;
    return records[pick(static_cast<int>(records.size()))];
  }

  void note(std::string what) {
    // At most the 12 latest step descriptions are kept; the 13th push drops the oldest.
    history.push_back(std::move(what));
    if (history.size() > 12) history.pop_front();
  }

  // One random step; returns what the selection may do afterwards.
  Check step() {
    // Cases 0 to 12 each come up one time in 14, and the remaining value 13 goes to editRecords.
    switch (pick(14)) {
      case 0: {
        const auto bundle = anyBundle();
        sim.openWindow(running(bundle), anyTitle(), {50, 50, 500, 400});
        note("open window of " + bundle.value_or("(none)"));
        return Check::membership;
      }
      case 1:
        if (auto window = anyWindow()) sim.closeWindow(window);
        note("close window");
        return Check::membership;
      case 2:
        if (auto window = anyWindow()) sim.setTitle(window, anyTitle());
        note("retitle window");
        return Check::membership;
      case 3:
        if (auto window = anyWindow()) focus(window);
        note("focus window");
        return Check::membership;
      case 4: {
        // A relaunch: the new instance's windows are announced again 1.0 s later.
        const auto bundle = anyBundle();
        // operator[] inserts an empty pointer for an unseen bundle, which tests false, so nothing
        // is terminated and running() launches the first instance.
        if (auto& application = byBundle[bundle.value_or("")]) sim.terminate(application);
        const auto fresh = running(bundle);
        // pick(3) gives 0 to 2, and the loop runs down to 0 inclusive, so one to three windows
        // open.
        for (int i = pick(3); i >= 0; --i) sim.openWindow(fresh, anyTitle(), {0, 0, 300, 300});
        note("relaunch " + bundle.value_or("(none)"));
        return Check::membership;
      }
      case 5:
        if (auto window = anyWindow()) {
          // pick(13) - 1 spans -1 to 11, so indices just outside the numbered groups on both sides
          // are sent as well.
          const int index = pick(13) - 1;
          store.send(AddToGroup{window, index});
          note("add to group " + std::to_string(index));
        }
        return Check::membership;
      case 6:
        if (auto window = anyWindow()) store.send(RemoveFromGroup{window->identity()});
        note("remove from group");
        return Check::membership;
      case 7: {
        // These flags are what the environment's isShow and allowMouseActive read while the show
        // action is reduced.
        panelShown = true;
        mouseActive = false;
        const bool single = chance(0.5);
        // Either a group index from 0 to 9 or no group at all.
        const std::optional<int> group = chance(0.5) ? std::optional<int>(pick(10)) : std::nullopt;
        store.send(ShowWorkingGroupWindows{single, group});
        note("show panel");
        // With a front-most window the panel must end on a usable selection; without one the
        // selection may also stay as it was.
        return frontmostWindow() ? Check::selectionMoved : Check::selectionMovedOrKept;
      }
      case 8:
        hidePanel();
        note("hide panel");
        return Check::membership;
      case 9: {
        const int which = pick(4);
        if (which == 0) store.send(IncreaseWindowIndex{});
        if (which == 1) store.send(ReduceWindowIndex{});
        if (which == 2) store.send(IncreaseGroupIndex{});
        if (which == 3) store.send(ReduceGroupIndex{});
        note("navigate " + std::to_string(which));
        // Window navigation (0 and 1) must leave a usable selection; group navigation (2 and 3)
        // may also leave it unchanged.
        return which < 2 ? Check::selectionMoved : Check::selectionMovedOrKept;
      }
      case 10: {
        if (chance(0.3)) {
          // mouseActive is set before MouseMoved so that allowMouseActive reads true while the
          // action is reduced.
          mouseActive = true;
          store.send(MouseMoved{});
        } else {
          auto window = anyWindow();
          // Hovers a known window four times in five, otherwise (or when no window is known) sends
          // the empty hover.
          store.send(WindowHoving{window && chance(0.8) ? std::optional<Uuid>(window->identity())
                                                        : std::nullopt});
        }
        note("mouse");
        return Check::selectionMovedOrKept;
      }
      case 11: {
        // One to ten groups.
        const int count = 1 + pick(10);
        store.send(UpdateUserMaxGroupNum{count});
        note("group count " + std::to_string(count));
        return Check::membership;
      }
      case 12: {
        // kLaunchDelay is long enough for a relaunch's windows to be announced; the shorter steps
        // may leave them pending.
        const std::vector<double> delays{0.05, 0.1, WindowEventDispatch::kLaunchDelay};
        scheduler.advance(delays[pick(3)]);
        note("time passes");
        return Check::membership;
      }
      default:
        return editRecords();
    }
  }

  // The panel's own record actions.
  Check editRecords() {
    // Without a held record, choices 1 and 2 send nothing, yet the step is still noted.
    const auto record = anyRecord();
    const int which = pick(3);
    if (which == 0) {
      if (auto window = anyWindow()) store.send(AddWorkingGroupWindow{window, pick(10)});
    } else if (record && which == 1) {
      store.send(RemoveWorkingGroupWindow{*record});
    } else if (record) {
      // Changes only the group and title of a copy, so the update names a record the store already
      // holds.
      WorkingGroupWindowMirror changed = *record;
      changed.groupIndex = pick(10);
      changed.title = anyTitle();
      store.send(UpdateWorkingGroupWindow{changed});
    }
    note("edit records " + std::to_string(which));
    return Check::membership;
  }

  std::string where(int stepNumber) const {
    // Seed, step number and the last twelve steps, one per line.
    std::ostringstream out;
    out << "seed " << GetParam() << ", step " << stepNumber << "; last steps:";
    for (const auto& line : history) out << "\n  " << line;
    return out.str();
  }

  void checkMembership(const std::string& at) {
    const auto& groups = state().groups;
    // Eleven groups whatever the user group count: ten numbered groups and the trailing one.
    ASSERT_EQ(groups.size(), 11u) << at;
    std::unordered_set<Uuid> known;
    for (const auto& window : sim.knownWindows()) known.insert(window->identity());
    std::unordered_set<Uuid> filed;
    // Stops before the last group, so windows in the trailing group are neither counted nor
    // checked.
    for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
      for (const auto& identity : groups[i]) {
        ASSERT_TRUE(filed.insert(identity).second)
            << "a window sits twice in numbered groups; " << at;
        ASSERT_TRUE(known.contains(identity)) << "a closed window stays filed; " << at;
      }
    }
    const auto stored = storedRecords();
    // The in-memory records must equal, in order, what a fresh read of the store file returns.
    ASSERT_EQ(state().workingGroupWindows, stored) << at;
    // Every window-to-record binding must name a record the store holds and a window filed in a
    // numbered group.
    for (const auto& [identity, record] : state().usedWorkingGroupWindows) {
      ASSERT_NE(std::ranges::find(stored, record), stored.end())
          << "a binding refers to a record the store does not hold; " << at;
      ASSERT_TRUE(filed.contains(identity)) << "a bound window is in no numbered group; " << at;
    }
  }

  struct Selection {
    int group;
    int window;
    bool operator==(const Selection&) const = default;
  };
  Selection selection() const { return {state().selectedGroupIndex, state().selectedWindowIndex}; }

  // Selects a window of the selected group, or stays outside an empty one.
  bool selectionIsUsable() const {
    // For example, group 3 holding two windows accepts window index 0 or 1 only, while an empty
    // group accepts any window index.
    const auto& groups = state().groups;
    const auto [group, window] = selection();
    if (group < 0 || group >= static_cast<int>(groups.size())) return false;
    const int size = static_cast<int>(groups[group].size());
    return size == 0 || (window >= 0 && window < size);
  }

  // Seeded per test parameter in the constructor.
  std::mt19937 random;
  // Keyed by bundle id, with applications lacking one under the value_or key.
  std::map<std::string, SimDesktop::ApplicationPtr> byBundle;
  std::deque<std::string> history;
};

TEST_P(RandomizedInvariantTest, MembershipAndSelectionStayConsistent) {
  startUp();
  for (int i = 0; i < kSteps; ++i) {
    // Taken before the step so selectionMovedOrKept can compare against it.
    const Selection before = selection();
    const Check check = step();
    settle();
    const std::string at = where(i);
    checkMembership(at);
    // ASSERTs inside checkMembership only return from that helper, so this stops the loop on a
    // failure there.
    if (HasFatalFailure()) return;
    if (check == Check::selectionMoved) {
      ASSERT_TRUE(selectionIsUsable()) << at;
    }
    if (check == Check::selectionMovedOrKept) {
      ASSERT_TRUE(selectionIsUsable() || selection() == before) << at;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomizedInvariantTest, ::testing::Values(1u, 29u, 4242u));

}  // namespace
}  // namespace tilora::testing
