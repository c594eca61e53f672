/*
 * Opens the quick-config panel for a window and turns its Save into one preference write. show
 * closes the preference window and any open panel, builds a model from the window's application
 * and its frame relative to its screen, then asks the factory for a panel at a fixed-size frame.
 * The panel's intents call back into save and panelClosed. Both of them hand the view to closing_,
 * which destroys it on a later turn of the main queue rather than while the panel is still inside
 * its own callback.
 */
#include "preferences/QuickConfigManager.h"

#include <utility>

#include "arch/DebugLog.h"
#include "platform/SmallWindowFrame.h"
#include "preferences/PreferenceStore.h"

namespace tilora {

namespace {

constexpr Size kPanelSize{540, 320};

}  // namespace

QuickConfigManager::QuickConfigManager(Links links) : links_(std::move(links)) {}

QuickConfigManager::~QuickConfigManager() = default;

Rect QuickConfigManager::panelFrame(const std::optional<NativeScreen>& mainScreen) {
  return smallWindowFrame(kPanelSize, mainScreen);
}

void QuickConfigManager::show(const WindowRef& window) {
  if (links_.closePreferences) links_.closePreferences();
  // The old panel is closed even when no new one follows, so a window that yields no model still
  // leaves no panel open.
  close();
  if (!window) return;
  auto model = modelFor(*window);
  if (!model) return;
  const Rect frame = panelFrame(links_.screens.mainScreen());
  view_ =
      links_.makePanel(std::move(*model), frame,
                       {.save = [this](PreferenceActions::AddRuleByBundleID rule) { save(rule); },
                        .closed = [this] { panelClosed(); }});
  if (!view_) {
    debugLog("The quick-config panel could not be made.");
    return;
  }
  view_->show();
}

void QuickConfigManager::close() {
  view_.reset();
}

std::optional<QuickConfigModel> QuickConfigManager::modelFor(const TrackedWindow& window) const {
  const auto application = window.application();
  const auto bundleID = application ? application->bundleIdentifier() : std::nullopt;
  if (!bundleID) return std::nullopt;
  const auto app = links_.catalogue.lookUpApp(*bundleID);
  if (!app) return std::nullopt;
  // The screen is checked first, so the relative frame is read only for a window whose screen can
  // be found.
  if (!links_.frames.screenOfWindow(window)) return std::nullopt;
  return QuickConfigModel::proposing(*app, links_.frames.windowRelativeFrame(window));
}

// One write: the store's answer, delivered on a later turn, is not awaited.
void QuickConfigManager::save(const PreferenceActions::AddRuleByBundleID& rule) {
  auto store = makePreferenceStore(links_.environment);
  store->send(rule);
  store->send(PreferenceActions::OnDisappear{});
  panelClosed();
}

void QuickConfigManager::panelClosed() {
  if (!view_) return;
  // Because view_ is checked first, a second call, such as closed arriving after save, does
  // nothing.
  closing_.release(std::move(view_));
}

}  // namespace tilora
