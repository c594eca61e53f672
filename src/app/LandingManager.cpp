/*
 * Drives the first-run window from page to page. show makes the view and opens a page, and the
 * view's intents then call goTo, checkDesktop or closeThen. Every way out of the window goes
 * through finish. The desktop page's poll lives in pollTask_, which every page change, check and
 * close cancels first, so at most one poll is pending. finish hands the view to closing_ to be
 * released on a later turn of the main queue, then runs the kept completion or quits.
 */
#include "app/LandingManager.h"

#include <utility>

#include "arch/DebugLog.h"
#include "platform/SmallWindowFrame.h"

namespace tilora {

LandingManager::LandingManager(Links links) : links_(std::move(links)) {}

LandingManager::~LandingManager() {
  pollTask_.cancel();
}

Rect LandingManager::windowFrame(const std::optional<NativeScreen>& mainScreen) {
  return smallWindowFrame(kWindowSize, mainScreen);
}

std::optional<LandingPage> LandingManager::page() const {
  return page_;
}

void LandingManager::show(bool requestedBefore, std::function<void()> completion) {
  if (view_) {
    view_->show();
    return;
  }
  completion_ = std::move(completion);
  view_ = links_.makeWindow(windowFrame(links_.screens.mainScreen()), links_.pages, intents());
  // A factory that returns null still ends the start-up through finish: the completion runs when
  // the process is trusted, and the program quits otherwise.
  if (!view_) {
    debugLog("The first-run window could not be made.");
    finish();
    return;
  }
  view_->show();
  goTo(requestedBefore ? LandingPage::desktop : LandingPage::welcome);
}

LandingView::Intents LandingManager::intents() {
  return {.letsStart = [this] { goTo(LandingPage::desktop); },
          .checkAgain = [this] { checkDesktop(); },
          .next = [this] { goTo(LandingPage::tutorial); },
          .skip = [this] { closeThen(links_.showPreferences); },
          .startTutorial = [this] { closeThen(links_.showTutorial); },
          .closed =
              [this] {
                // A close reported after finish has emptied view_ is ignored, so finish and its
                // completion run at most once per window.
                if (view_) finish();
              }};
}

void LandingManager::goTo(LandingPage page) {
  if (!view_) return;
  pollTask_.cancel();
  page_ = page;
  if (page == LandingPage::settings && links_.loadShortcuts) links_.loadShortcuts();
  view_->showPage(page);
  if (page != LandingPage::desktop) return;
  // Reaching the desktop page is what counts as the first run made, so later launches open here
  // instead of on the welcome page.
  links_.settings.setHasRequestdPromission(true);
  checkDesktop();
}

void LandingManager::checkDesktop() {
  if (!view_ || page_ != LandingPage::desktop) return;
  pollTask_.cancel();
  const DesktopReport report = links_.trust.describeDesktop();
  view_->showDesktop(report);
  if (report.isSuitable()) {
    goTo(LandingPage::settings);
    return;
  }
  pollTask_ = links_.mainQueue.postAfter(kPollInterval, [this] { checkDesktop(); });
}

void LandingManager::closeThen(const std::function<void()>& next) {
  if (!view_) return;
  // next is posted rather than called, so it runs after this intent's call from the view returns.
  // It runs only when finish did not quit.
  if (finish() && next) links_.mainQueue.post(next);
}

bool LandingManager::finish() {
  pollTask_.cancel();
  page_.reset();
  closing_.release(std::move(view_));
  // completion_ is cleared before it is called, so a re-entrant finish finds nothing to run.
  const std::function<void()> completion = std::exchange(completion_, nullptr);
  if (!links_.trust.isProcessTrusted(false)) {
    links_.quit();
    return false;
  }
  if (completion) completion();
  return true;
}

}  // namespace tilora
