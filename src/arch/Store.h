#pragma once

#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "arch/Cancellable.h"
#include "arch/Effect.h"
#include "arch/Scheduler.h"

namespace tilora {

// Holds a feature's state and runs its reducer. `send` is synchronous: the
// action and everything delivered at once because of it are reduced before it
// returns. A send made while the store is busy (from a reducer's effect or an
// observer) is queued and reduced right after the current action, never nested.
template <class State, class Action, class Environment>
class Store {
 public:
  using Reducer = std::function<Effect<Action>(State&, const Action&, Environment&)>;
  using Observer = std::function<void(const Action&, const State&)>;

  Store(State initial, Reducer reducer, Environment environment, Scheduler& scheduler)
      : state_(std::move(initial)),
        reducer_(std::move(reducer)),
        environment_(std::move(environment)),
        scheduler_(scheduler) {}

  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  ~Store() {
    for (auto& pending : pending_) pending.handle.cancel();
  }

  void send(Action action) {
    queue_.push_back(std::move(action));
    if (busy_) return;
    busy_ = true;
    while (!queue_.empty()) {
      Action next = std::move(queue_.front());
      queue_.pop_front();
      reduce(next);
    }
    busy_ = false;
  }

  const State& state() const { return state_; }
  Environment& environment() { return environment_; }

  // Called after every reduced action, with the state it left, until the
  // returned handle is cancelled; an observer that goes away first cancels it.
  Cancellable observe(Observer observer) {
    Cancellable handle;
    observers_.push_back({std::move(observer), handle});
    return handle;
  }

 private:
  using StoreEffect = Effect<Action>;
  using Item = typename StoreEffect::Item;

  // Work waiting on the main queue; `settled` is set once it ran or was cancelled.
  struct Pending {
    Cancellable handle;
    Cancellable settled;
    std::vector<CancelId> ids;
  };

  struct Watcher {
    Observer observer;
    Cancellable handle;
  };

  void reduce(const Action& action) {
    StoreEffect effect = reducer_(state_, action, environment_);
    std::erase_if(observers_, [](const Watcher& w) { return w.handle.isCancelled(); });
    for (const auto& watcher : observers_) {
      if (!watcher.handle.isCancelled()) watcher.observer(action, state_);
    }
    for (const auto& item : effect.items()) start(item);
  }

  void start(const Item& item) {
    if (item.cancels) {
      cancelAll(*item.cancels);
      return;
    }
    auto enqueue = [this](Action output) { queue_.push_back(std::move(output)); };
    switch (item.delivery) {
      case StoreEffect::Delivery::now:
        item.work(enqueue);
        return;
      case StoreEffect::Delivery::mainQueue:
      case StoreEffect::Delivery::delayed:
        deliverLater(item);
        return;
    }
  }

  void deliverLater(const Item& item) {
    std::erase_if(pending_, [](const Pending& p) { return p.settled.isCancelled(); });
    Cancellable settled;
    auto task = [this, settled, work = item.work] {
      settled.cancel();
      work([this](Action output) { send(std::move(output)); });
    };
    Cancellable handle = item.delivery == StoreEffect::Delivery::delayed
                             ? scheduler_.postAfter(item.delay, std::move(task))
                             : scheduler_.post(std::move(task));
    pending_.push_back(Pending{std::move(handle), std::move(settled), item.ids});
  }

  void cancelAll(const CancelId& id) {
    for (auto& pending : pending_) {
      for (const auto& tagged : pending.ids) {
        if (tagged != id) continue;
        pending.handle.cancel();
        pending.settled.cancel();
      }
    }
  }

  State state_;
  Reducer reducer_;
  Environment environment_;
  Scheduler& scheduler_;
  std::deque<Action> queue_;
  bool busy_ = false;
  std::vector<Watcher> observers_;
  std::vector<Pending> pending_;
};

}  // namespace tilora
