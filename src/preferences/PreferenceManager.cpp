/*
 * Opens and closes the preference window and owns its store. A window closed in code is torn down
 * at once, view before store. A window the user closes has its store sent OnDisappear and is
 * released on a later turn of the main queue.
 */
#include "preferences/PreferenceManager.h"

#include <utility>

#include "arch/DebugLog.h"

namespace tilora {

namespace {

constexpr Rect kFrameWithoutMainScreen{288, 192, 864, 576};
constexpr double kMargin = 0.2;
constexpr double kShare = 0.6;

// OnDisappear is sent before the store is destroyed, so its effects under the cancel ID are
// cancelled.
void forget(std::unique_ptr<PreferenceStore>& store) {
  store->send(PreferenceActions::OnDisappear{});
  store.reset();
}

}  // namespace

PreferenceManager::PreferenceManager(Links links) : links_(std::move(links)) {}

PreferenceManager::~PreferenceManager() {
  close();
}

Rect PreferenceManager::windowFrame(const std::optional<NativeScreen>& mainScreen) {
  if (!mainScreen) return kFrameWithoutMainScreen;
  const Rect& v = mainScreen->visibleFrame;
  // A visible frame of 0,0 1000×500 gives 200,100 600×300.
  return {v.x + kMargin * v.width, v.y + kMargin * v.height, kShare * v.width, kShare * v.height};
}

void PreferenceManager::show(PreferenceType pane) {
  close();
  const Rect frame = windowFrame(links_.screens.mainScreen());
  auto store = makePreferenceStore(links_.environment);
  // Set before the factory runs, because the window's panes are made from these links.
  links_.panes.store = store.get();
  auto view = links_.makeWindow(pane, frame, links_.panes, {.closed = [this] { windowClosed(); }});
  if (!view) {
    debugLog("The preference window could not be made.");
    links_.panes.store = nullptr;
    forget(store);
    return;
  }
  open_ = OpenWindow{std::move(store), std::move(view)};
  open_->view->show();
}

void PreferenceManager::close() {
  if (!open_) return;
  // The window is moved out and open_ cleared first, so isOpen and store() report no window during
  // teardown.
  OpenWindow window = std::move(*open_);
  open_.reset();
  links_.panes.store = nullptr;
  window.view.reset();
  forget(window.store);
}

void PreferenceManager::windowClosed() {
  if (!open_) return;
  OpenWindow window = std::move(*open_);
  open_.reset();
  links_.panes.store = nullptr;
  window.store->send(PreferenceActions::OnDisappear{});
  // Kept alive until a later turn of the main queue, because this call comes from inside the
  // window.
  closing_.release(std::move(window));
}

}  // namespace tilora
