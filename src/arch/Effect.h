#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "arch/CancelId.h"

namespace tilora {

// What a reducer asks to happen after it returns: a list of pieces of work,
// each delivering its outputs at once, on a later turn of the main queue or
// after a delay, optionally tagged with cancellation identifiers. Effects are
// values; they capture copies of what they need. No name here is `emit`: Qt
// defines it as a macro, which would silently empty the work in views.
template <class Output>
class Effect {
 public:
  using Emit = std::function<void(Output)>;
  using Work = std::function<void(const Emit&)>;

  enum class Delivery { now, mainQueue, delayed };

  struct Item {
    Work work;  // empty for a cancellation
    Delivery delivery = Delivery::now;
    double delay = 0;
    std::vector<CancelId> ids;
    std::optional<CancelId> cancels;
  };

  static Effect none() { return Effect{}; }

  // Delivers `value` to the store.
  static Effect send(Output value) {
    return run([value = std::move(value)](const Emit& deliver) { deliver(value); });
  }

  // Delivers `value` when there is one; completes silently otherwise.
  static Effect optional(std::optional<Output> value) {
    if (!value) return none();
    return send(std::move(*value));
  }

  // Runs `work` when the effect is delivered; it may emit any number of outputs.
  static Effect run(Work work) {
    Effect effect;
    Item item;
    item.work = std::move(work);
    effect.items_.push_back(std::move(item));
    return effect;
  }

  // Runs `fn` when the effect is delivered and emits nothing.
  static Effect fireAndForget(std::function<void()> fn) {
    return run([fn = std::move(fn)](const Emit&) { fn(); });
  }

  // Drops every effect under `id` that has not delivered yet.
  static Effect cancel(CancelId id) {
    Effect effect;
    Item item;
    item.cancels = std::move(id);
    effect.items_.push_back(std::move(item));
    return effect;
  }

  static Effect merge(std::vector<Effect> effects) {
    Effect merged;
    for (auto& effect : effects) {
      for (auto& item : effect.items_) merged.items_.push_back(std::move(item));
    }
    return merged;
  }

  // Delivers on a later turn of the main queue instead of at once.
  Effect receiveOnMainQueue() && { return std::move(*this).withDelivery(Delivery::mainQueue, 0); }

  // Delivers `seconds` from now on the main queue.
  Effect delayed(double seconds) && {
    return std::move(*this).withDelivery(Delivery::delayed, seconds);
  }

  // Tags every piece of work with `id`. Earlier work under the same id is kept.
  Effect cancellable(CancelId id) && {
    for (auto& item : items_) {
      if (item.work) item.ids.push_back(id);
    }
    return std::move(*this);
  }

  // Turns every output into another one, for example a client's result into a
  // response action.
  template <class Fn>
  auto map(Fn fn) && -> Effect<std::invoke_result_t<Fn, Output>> {
    using Mapped = std::invoke_result_t<Fn, Output>;
    Effect<Mapped> mapped;
    for (auto& item : items_) {
      typename Effect<Mapped>::Item out;
      out.delivery = static_cast<typename Effect<Mapped>::Delivery>(item.delivery);
      out.delay = item.delay;
      out.ids = std::move(item.ids);
      out.cancels = std::move(item.cancels);
      if (item.work) {
        out.work = [work = std::move(item.work), fn](const typename Effect<Mapped>::Emit& deliver) {
          work([&](Output value) { deliver(fn(std::move(value))); });
        };
      }
      mapped.items_.push_back(std::move(out));
    }
    return mapped;
  }

  // Turns every output into the outputs of another effect, whose work runs at
  // once in its place: this effect's delivery and identifiers hold for both.
  // For combining a client's result with another client's.
  template <class Fn>
  auto flatMap(Fn fn) && -> std::invoke_result_t<Fn, Output> {
    using Inner = std::invoke_result_t<Fn, Output>;
    Inner chained;
    for (auto& item : items_) {
      typename Inner::Item out;
      out.delivery = static_cast<typename Inner::Delivery>(item.delivery);
      out.delay = item.delay;
      out.ids = std::move(item.ids);
      out.cancels = std::move(item.cancels);
      if (item.work) {
        out.work = [work = std::move(item.work), fn](const typename Inner::Emit& deliver) {
          work([&](Output value) { Inner::runAtOnce(fn(std::move(value)), deliver); });
        };
      }
      chained.items_.push_back(std::move(out));
    }
    return chained;
  }

  bool isNone() const { return items_.empty(); }
  const std::vector<Item>& items() const { return items_; }

 private:
  template <class>
  friend class Effect;

  static void runAtOnce(const Effect& effect, const Emit& deliver) {
    for (const auto& item : effect.items_) {
      if (item.work) item.work(deliver);
    }
  }

  Effect withDelivery(Delivery delivery, double delay) && {
    for (auto& item : items_) {
      item.delivery = delivery;
      item.delay = delay;
    }
    return std::move(*this);
  }

  std::vector<Item> items_;
};

}  // namespace tilora
