#include "preferences/PreferenceReducer.h"

#include <utility>
#include <variant>

#include "preferences/RuleDetailReducer.h"

namespace tilora {

namespace {

using namespace PreferenceActions;
using State = PreferenceState;
using Env = PreferenceEnvironment;
using ExtraApps = ExtraAppClient::ExtraApps;

PreferenceEffect none() {
  return PreferenceEffect::none();
}

// The client's answer, delivered on the main queue as `Response`.
template <class Response, class Result>
PreferenceEffect respond(Effect<Result> effect) {
  return std::move(effect)
      .map([](Result result) -> PreferenceAction { return Response{std::move(result)}; })
      .receiveOnMainQueue()
      .cancellable(PreferenceCancelID);
}

// The extra apps that can be located, in store order, then the whole
// catalogue. An application that is both is listed twice.
std::vector<AppInfo> applicationList(const ExtraApps& extras, const AppClient& apps,
                                     std::vector<AppInfo> catalogue) {
  std::vector<AppInfo> list;
  for (const auto& extra : extras) {
    if (auto app = apps.lookUpApp(extra.value.bundleID.value_or(""))) list.push_back(*app);
  }
  list.insert(list.end(), catalogue.begin(), catalogue.end());
  return list;
}

// The extra-app client's answer turned into the application list, with the
// catalogue as it is when the answer is delivered.
PreferenceEffect respondWithApps(Effect<ExtraApps> extras, const AppClient& apps) {
  return respond<AppsResponse>(std::move(extras).flatMap([apps](ExtraApps records) {
    return apps.all().map([apps, records](std::vector<AppInfo> catalogue) {
      return applicationList(records, apps, std::move(catalogue));
    });
  }));
}

// The rule editor's reducer on the editor state `action.id`; its answers come
// back addressed to the same state. Nothing for an unknown id.
PreferenceEffect reduce(State& state, const RuleDetail& action, Env& env) {
  RuleDetailState* detail = state.ruleDetail(action.id);
  if (!detail) return none();
  RuleDetailEnvironment detailEnv{env.ruleClient, env.ruledAppClient, env.mainQueue};
  return reduceRuleDetail(*detail, action.action, detailEnv)
      .map([id = action.id](RuleDetailAction answer) -> PreferenceAction {
        return RuleDetail{id, std::move(answer)};
      })
      .cancellable(PreferenceCancelID);
}

PreferenceEffect reduce(State& state, const AppsResponse& action, Env&) {
  state.apps = action.apps;
  return none();
}

PreferenceEffect reduce(State& state, const RuledAppsResponse& action, Env&) {
  state.ruledApps = action.ruledApps;
  return none();
}

// Every rule gets a fresh editor state, with the ruled apps and applications
// known now.
PreferenceEffect reduce(State& state, const RulesResponse& action, Env& env) {
  state.rules = action.rules;
  state.rulesDetail.clear();
  const SharedList<RuledAppMirror> ruledApps(state.ruledApps);
  const SharedList<AppInfo> apps(state.apps);
  for (const auto& rule : state.rules) {
    state.rulesDetail.push_back({env.uuid(), rule, ruledApps, apps});
  }
  return none();
}

PreferenceEffect reduce(State&, const ToggleMainOnly& action, Env& env) {
  return respond<RuledAppsResponse>(env.ruledAppClient.toggleMainOnly(action.bundleID));
}

PreferenceEffect reduce(State&, const ToggleExcluded& action, Env& env) {
  return respond<RuledAppsResponse>(env.ruledAppClient.toggleExcluded(action.bundleID));
}

PreferenceEffect reduce(State&, const AddExtraApp& action, Env& env) {
  return respondWithApps(env.extraAppClient.add(action.bundleID), env.appClient);
}

PreferenceEffect reduce(State&, const RemoveExtraApp& action, Env& env) {
  return respondWithApps(env.extraAppClient.remove(action.bundleID), env.appClient);
}

PreferenceEffect reduce(State&, const AllApps&, Env& env) {
  return respondWithApps(env.extraAppClient.all(), env.appClient);
}

PreferenceEffect reduce(State&, const AllRuledApp&, Env& env) {
  return respond<RuledAppsResponse>(env.ruledAppClient.all());
}

PreferenceEffect reduce(State&, const AllRules&, Env& env) {
  return respond<RulesResponse>(env.ruleClient.all());
}

PreferenceEffect reduce(State&, const AddRule&, Env& env) {
  return respond<RulesResponse>(env.ruleClient.add());
}

PreferenceEffect reduce(State&, const AddRuleByBundleID& action, Env& env) {
  return respond<RulesResponse>(
      env.ruleClient.addRuleByBundleID(action.mode, action.column, action.row, action.value,
                                       action.deactivated, action.mainOnly, action.bundleID));
}

PreferenceEffect reduce(State&, const RemoveRule& action, Env& env) {
  return respond<RulesResponse>(env.ruleClient.remove(action.rule));
}

PreferenceEffect reduce(State&, const OnDisappear&, Env&) {
  return PreferenceEffect::cancel(PreferenceCancelID);
}

}  // namespace

PreferenceEffect reducePreference(PreferenceState& state, const PreferenceAction& action,
                                  PreferenceEnvironment& env) {
  return std::visit([&](const auto& a) { return reduce(state, a, env); }, action);
}

}  // namespace tilora
