/*
 * Sends each rule-editor action to a reduce overload chosen by std::visit. The Update, Toggle and
 * OnAppear actions change no state themselves. Each starts a client effect whose result comes back
 * as a RuleResponse or a RuledAppsResponse, and only those two responses write state. So the shown
 * rule and list change only after the client has answered.
 */
#include "preferences/RuleDetailReducer.h"

#include <utility>
#include <variant>

namespace tilora {

namespace {

using namespace RuleDetailActions;
using State = RuleDetailState;
using Env = RuleDetailEnvironment;

// The client's answer, delivered on the main queue as `Response`.
template <class Response, class Result>
RuleDetailEffect respond(Effect<Result> effect) {
  // Each result is wrapped in the response action, delivered on the main queue so the reducer runs
  // there, and tagged with the shared cancel identifier.
  return std::move(effect)
      .map([](Result result) -> RuleDetailAction { return Response{std::move(result)}; })
      .receiveOnMainQueue()
      .cancellable(RuleDetailCancelId);
}

RuleDetailEffect reduce(State& state, const RuleResponse& action, Env&) {
  // The whole rule is replaced, so when several updates are in flight the state ends with
  // whichever answer is delivered last.
  state.rule = action.rule;
  return RuleDetailEffect::none();
}

RuleDetailEffect reduce(State& state, const UpdateMode& action, Env& env) {
  return respond<RuleResponse>(env.ruleClient.updateMode(state.rule.id, action.mode));
}

RuleDetailEffect reduce(State& state, const UpdateColumn& action, Env& env) {
  return respond<RuleResponse>(env.ruleClient.updateColumn(state.rule.id, action.column));
}

RuleDetailEffect reduce(State& state, const UpdateRow& action, Env& env) {
  return respond<RuleResponse>(env.ruleClient.updateRow(state.rule.id, action.row));
}

RuleDetailEffect reduce(State& state, const UpdateValue& action, Env& env) {
  return respond<RuleResponse>(env.ruleClient.updateValue(state.rule.id, action.value));
}

RuleDetailEffect reduce(State& state, const UpdateMonitors& action, Env& env) {
  return respond<RuleResponse>(env.ruleClient.updateMonitors(state.rule.id, action.monitors));
}

RuleDetailEffect reduce(State& state, const RuledAppsResponse& action, Env&) {
  state.ruledApps = action.ruledApps;
  return RuleDetailEffect::none();
}

RuleDetailEffect reduce(State& state, const ToggleRuleForApp& action, Env& env) {
  // The toggle answers with the whole ruled-app list, which replaces the state's list just as the
  // answer to OnAppear does.
  return respond<RuledAppsResponse>(env.ruledAppClient.toggleRuledApp(action.bundleID, state.rule));
}

RuleDetailEffect reduce(State&, const OnAppear&, Env& env) {
  return respond<RuledAppsResponse>(env.ruledAppClient.all());
}

}  // namespace

RuleDetailEffect reduceRuleDetail(RuleDetailState& state, const RuleDetailAction& action,
                                  RuleDetailEnvironment& env) {
  return std::visit([&](const auto& a) { return reduce(state, a, env); }, action);
}

}  // namespace tilora
