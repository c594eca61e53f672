#pragma once

#include <functional>
#include <string>

#include "app/LandingManager.h"
#include "app/LandingView.h"
#include "app/MenubarManager.h"
#include "app/Platform.h"
#include "app/StatusItem.h"
#include "app/WindowEventDispatch.h"
#include "app/tutorial/TutorialManager.h"
#include "app/tutorial/TutorialView.h"
#include "keyboard/ShortcutManager.h"
#include "keyboard/layoutmode/LayoutGuideManager.h"
#include "keyboard/layoutmode/ShortcutsGuideLink.h"
#include "layout/Desktop.h"
#include "layout/LayoutManager.h"
#include "layout/ScreenFrames.h"
#include "preferences/PreferenceManager.h"
#include "preferences/PreferenceWindowView.h"
#include "preferences/QuickConfigManager.h"
#include "preferences/QuickConfigView.h"
#include "preferences/UpdatesManager.h"
#include "store/AppCatalogue.h"
#include "store/AppClient.h"
#include "store/CoreDataUtils.h"
#include "store/ExtraAppClient.h"
#include "store/RuleClient.h"
#include "store/RuledAppClient.h"
#include "store/Settings.h"
#include "store/ShortcutClient.h"
#include "store/WindowClient.h"
#include "store/WorkingGroupClient.h"
#include "workinggroup/WorkingGroupManager.h"
#include "workinggroup/WorkingGroupPanelView.h"

namespace tilora {

// The client records the owners reach the object store through.
struct ServiceClients {
  RuleClient rule;
  RuledAppClient ruledApp;
  WindowClient window;
  ShortcutClient shortcut;
  WorkingGroupClient workingGroup;
  AppClient app;
  ExtraAppClient extraApp;

  static ServiceClients live(CoreDataUtils& data, TextEquivalence equal, AppCatalogue catalogue);
};

// The windows the owners draw their state in.
struct ServiceViews {
  StatusItem::Factory statusItem;
  LayoutGuideManager::ViewFactory guide;
  WorkingGroupPanelView::Factory panel;
  // The update dialog; empty: update checks are only logged.
  ShowUpdateOutcome updateOutcome;
  PreferenceWindowView::Factory preferences;
  // The quick-config panel; empty: the panel never opens.
  QuickConfigView::Factory quickConfig;
  LandingView::Factory landing;
  TutorialView::Factory tutorial;
};

// What the owners reach beyond the platform: the program itself.
struct ProgramLinks {
  AppVersion version;
  // The program's own application id; its windows are never laid out.
  std::string ownBundleId;
  // Repeats the launch steps (window observation asked to start without trust).
  std::function<void()> relaunch;
  std::function<void()> quit;
};

// Every long-lived owner of the program, created once by the composition root
// and reached through this holder, which is passed by reference. Constructing
// it sets nothing up: AppSetup does that, in order, once trust is known.
struct Services {
  Services(Platform& platform, ServiceViews views, CoreDataUtils& data, ServiceClients clients,
           ProgramLinks program);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Platform& platform;
  ServiceViews views;
  CoreDataUtils& data;
  ProgramLinks program;
  Settings settings;
  Desktop desktop;
  ScreenFrames frames;
  AppCatalogue catalogue;
  TutorialManager tutorial;
  // The layout store's way to the guide, through the shortcut store below.
  ShortcutsGuideLink guideLink;
  LayoutGuideManager guide;
  LayoutManager layout;
  WorkingGroupManager workingGroup;
  WindowEventDispatch dispatch;
  ShortcutManager shortcuts;
  MenubarManager menubar;
  UpdatesManager updates;
  PreferenceManager preferences;
  QuickConfigManager quickConfig;
  LandingManager landing;

 private:
  LayoutManagerEnvironment layoutEnvironment(ServiceClients& clients);
  LayoutGuideManager::Links guideLinks();
  WorkingGroupManager::Links workingGroupLinks(ServiceClients& clients);
  ShortcutManager::Links shortcutLinks(ServiceClients& clients);
  MenubarManager::Links menubarLinks();
  TutorialManager::Links tutorialLinks();
  PreferenceLinks paneLinks();
  PreferenceEnvironment preferenceEnvironment(const ServiceClients& clients);
  PreferenceManager::Links preferenceLinks(const ServiceClients& clients);
  QuickConfigManager::Links quickConfigLinks(const ServiceClients& clients);
  LandingManager::Links landingLinks();
};

}  // namespace tilora
