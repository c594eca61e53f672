/*
 * Builds every long-lived owner from the platform, the views, the store clients and the program
 * links, and wires the owners to one another with lambdas that capture this. Members are
 * constructed in declaration order, so a lambda may name an owner declared later only because it
 * is not called until construction is over, and nothing here sets anything up. The store clients
 * are spent along the way: some are moved into a single owner, the rest copied into several.
 */
#include "app/Services.h"

#include <utility>

namespace tilora {

// Every client except the app client is built on the same object store; the text equivalence goes
// to the working-group client only, and the catalogue to the app client only.
ServiceClients ServiceClients::live(CoreDataUtils& data, TextEquivalence equal,
                                    AppCatalogue catalogue) {
  return {.rule = RuleClient::live(data),
          .ruledApp = RuledAppClient::live(data),
          .window = WindowClient::live(data),
          .shortcut = ShortcutClient::live(data),
          .workingGroup = WorkingGroupClient::live(data, std::move(equal)),
          .app = AppClient::live(std::move(catalogue)),
          .extraApp = ExtraAppClient::live(data)};
}

// In the initializer list, views and program name the moved-from parameters, which is why later
// initializers read this->views and this->program. The clients parameter is consumed in order:
// layout moves the window client, the working group and the shortcut store move theirs, and the
// preference and quick-config managers copy the rest. Several links capture shortcuts, which is
// constructed after the owners that receive them.
Services::Services(Platform& platform, ServiceViews views, CoreDataUtils& data,
                   ServiceClients clients, ProgramLinks program)
    : platform(platform),
      views(std::move(views)),
      data(data),
      program(std::move(program)),
      settings(platform.defaults),
      desktop{platform.screens, platform.windowFrames, platform.mainQueue, nullptr},
      frames(desktop),
      catalogue(platform.workspace, platform.runningApplications),
      tutorial(tutorialLinks()),
      guideLink([this](ShortcutsAction action) { shortcuts.send(std::move(action)); },
                [this]() -> const ShortcutsState& { return shortcuts.state(); }),
      guide(this->views.guide, platform.mainQueue, guideLinks()),
      layout(layoutEnvironment(clients), this->program.ownBundleId, platform.mainQueue),
      workingGroup(workingGroupLinks(clients)),
      dispatch(desktop, platform.trust, platform.observation,
               {[this](LayoutManagerAction action) { layout.send(std::move(action)); },
                workingGroup, guide},
               this->program.relaunch),
      shortcuts(shortcutLinks(clients), settings, platform.mainQueue),
      menubar(menubarLinks(), this->program.version),
      updates({.defaults = platform.defaults,
               .mainQueue = platform.mainQueue,
               .fetcher = platform.updateFeed,
               .unixTime = platform.unixTime,
               .currentVersion = this->program.version.shortVersion,
               .showOutcome = this->views.updateOutcome}),
      preferences(preferenceLinks(clients)),
      quickConfig(quickConfigLinks(clients)),
      landing(landingLinks()) {
  // Set here rather than in workingGroupLinks because shortcuts is constructed after workingGroup;
  // hiding the panel makes the shortcut store recompute its keyboard capture.
  workingGroup.setPanelHidden([this] { shortcuts.updateKeyboardCapture(); });
  // Notices from the shortcut store reach the user through the menubar's notify.
  shortcuts.onNotice(
      [this](const std::string& title, const std::string& text) { menubar.notify(title, text); });
}

// The rule clients are copied: the preference windows use them too.
LayoutManagerEnvironment Services::layoutEnvironment(ServiceClients& clients) {
  // The window client is moved, so the layout store alone holds it; the auto-layout switch is read
  // from the settings at each call, not once.
  return {.ruleClient = clients.rule,
          .ruledAppClient = clients.ruledApp,
          .windowClient = std::move(clients.window),
          .mainQueue = platform.mainQueue,
          .desktop = desktop,
          .guide = guideLink,
          .isAutoLayoutDisabled = [this] { return settings.isAutoLayoutDisabled(); }};
}

LayoutGuideManager::Links Services::guideLinks() {
  // frontmostWindow reads the layout store's state, and layout is constructed after guide, so this
  // lambda must not run during construction; quick-config requests go through the shortcut store
  // rather than straight to the panel.
  return {
      .frontmostWindow = [this] { return layout.state().frontmostWindow; },
      .lookUpApp = [this](const std::string& bundleId) { return catalogue.lookUpApp(bundleId); },
      .blockedBundleIds = guideBlockedBundleIds(program.ownBundleId),
      .showQuickConfig =
          [this](WindowRef window) {
            shortcuts.send(ShortcutsActions::ShowQuickConfig{std::move(window)});
          }};
}

WorkingGroupManager::Links Services::workingGroupLinks(ServiceClients& clients) {
  // recentWindowIds reaches dispatch, which is built after the working group, so it may be called
  // only once construction is over; the panel factory is copied from views.
  return {.mainQueue = platform.mainQueue,
          .workingGroupClient = std::move(clients.workingGroup),
          .desktop = desktop,
          .settings = settings,
          .mouse = platform.mouse,
          .catalogue = catalogue,
          .recentWindowIds = [this] { return dispatch.recentWindowIds(); },
          .ownBundleId = program.ownBundleId,
          .frontmostWindow = [this] { return layout.state().frontmostWindow; },
          .makePanel = views.panel};
}

ShortcutManager::Links Services::shortcutLinks(ServiceClients& clients) {
  // The shortcut client is moved here; the working-group manager is handed over both as the store
  // link and as the panel link.
  return {
      .shortcuts = {.shortcutClient = std::move(clients.shortcut),
                    .keyTable = platform.keyTable,
                    .layout = LayoutStoreLink::to(layout),
                    .layoutAllWindows = [this] { dispatch.layoutAllWindows(); },
                    .workingGroup = workingGroup,
                    .guide = guide,
                    .showQuickConfigPanel = [this](WindowRef window) { quickConfig.show(window); },
                    .closeQuickConfigPanel = [this] { quickConfig.close(); },
                    .tutorial = tutorial,
                    .frames = frames,
                    .blockedBundleIds = guideBlockedBundleIds(program.ownBundleId)},
      .registrar = platform.hotkeys,
      .keyboard = platform.keyboard,
      .panel = workingGroup};
}

MenubarManager::Links Services::menubarLinks() {
  // The menubar opens quick config the same way the guide does, through a ShowQuickConfig action
  // to the shortcut store, and layoutAllWindows goes through dispatch, which defers it to a later
  // turn of the main queue.
  return {.settings = settings,
          .layout = layout,
          .catalogue = catalogue,
          .desktop = desktop,
          .layoutAllWindows = [this] { dispatch.layoutAllWindows(); },
          .showQuickConfig =
              [this](WindowRef window) {
                shortcuts.send(ShortcutsActions::ShowQuickConfig{std::move(window)});
              },
          .showPreferences = [this] { preferences.show(PreferenceType::general); },
          .checkUpdates = [this] { updates.checkForUpdates(false); },
          .quit = program.quit};
}

// Each preference window and each quick-config save gets its own store on
// copies of the clients.
PreferenceEnvironment Services::preferenceEnvironment(const ServiceClients& clients) {
  // Called once for the preference manager and once for the quick-config manager, so each gets its
  // own copies of these four clients; the uuid source makes a new random id on every call.
  return {.appClient = clients.app,
          .ruledAppClient = clients.ruledApp,
          .extraAppClient = clients.extraApp,
          .ruleClient = clients.rule,
          .mainQueue = platform.mainQueue,
          .uuid = [] { return Uuid::random(); }};
}

// The tutorial is made before the shortcut store, which it reaches only once
// its window is open.
TutorialManager::Links Services::tutorialLinks() {
  return {.mainQueue = platform.mainQueue,
          .screens = platform.screens,
          .settings = settings,
          .keyTable = platform.keyTable,
          .layoutChord =
              [this] {
                // Read from the shortcut store's current state on each call, so a chord recorded
                // after the tutorial was made is the one returned.
                return storedChordOfType(shortcuts.state(), ShortcutClient::kLayoutWindowType,
                                         platform.keyTable);
              },
          .recordLayoutChord =
              [this](std::optional<KeyChord> chord) {
                shortcuts.send(ShortcutsActions::UpdateShortcut{std::move(chord),
                                                                ShortcutClient::kLayoutWindowType});
              },
          .recording = &shortcuts,
          .keyboardCaptureChanged = [this] { shortcuts.updateKeyboardCapture(); },
          .makeWindow = views.tutorial};
}

// What the preference panes and the first-run window's settings page change.
PreferenceLinks Services::paneLinks() {
  // Built twice, for the preference manager and the landing manager, so both hold equal links to
  // the same owners; screens and catalogue are passed as pointers.
  return {.settings = settings,
          .shortcuts = shortcuts,
          .workingGroup = workingGroup,
          .updates = updates,
          .launchAtLogin = platform.launchAtLogin,
          .keyTable = platform.keyTable,
          .version = program.version,
          .setMenubarIconHidden = [this](bool hidden) { menubar.setMenubarIconHide(hidden); },
          .showTutorial = [this] { tutorial.showTutorial(); },
          .screens = &platform.screens,
          .catalogue = &catalogue};
}

PreferenceManager::Links Services::preferenceLinks(const ServiceClients& clients) {
  return {.screens = platform.screens,
          .environment = preferenceEnvironment(clients),
          .panes = paneLinks(),
          .makeWindow = views.preferences};
}

QuickConfigManager::Links Services::quickConfigLinks(const ServiceClients& clients) {
  // closePreferences lets the quick-config manager close the preference window, which the
  // preference manager owns.
  return {.screens = platform.screens,
          .frames = frames,
          .catalogue = catalogue,
          .environment = preferenceEnvironment(clients),
          .closePreferences = [this] { preferences.close(); },
          .makePanel = views.quickConfig};
}

LandingManager::Links Services::landingLinks() {
  // The landing window reaches preferences and the tutorial through the same calls the menubar and
  // panes use; loadShortcuts asks the shortcut store to reload everything.
  return {.trust = platform.trust,
          .mainQueue = platform.mainQueue,
          .settings = settings,
          .screens = platform.screens,
          .pages = paneLinks(),
          .loadShortcuts = [this] { shortcuts.send(ShortcutsActions::ReloadAll{}); },
          .showPreferences = [this] { preferences.show(PreferenceType::general); },
          .showTutorial = [this] { tutorial.showTutorial(); },
          .quit = program.quit,
          .makeWindow = views.landing};
}

}  // namespace tilora
