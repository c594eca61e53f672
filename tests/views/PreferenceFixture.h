#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Services.h"
#include "arch/TestScheduler.h"
#include "keyboard/hotkeys/TestKeyTable.h"
#include "platform/qt/IconCache.h"
#include "platform/sim/MemoryUserDefaults.h"
#include "platform/sim/SimDesktop.h"
#include "platform/sim/SimLaunchAtLogin.h"
#include "platform/sim/SimMouseMonitor.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "preferences/views/QuickConfigPanel.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"
#include "support/SimServiceStore.h"

namespace tilora::testing {

// The program's owners on a simulated desktop with a real store file, a
// preference store on it as a preference window gets one, and the links the
// window's panes reach them through. The tray icon's hide setter and the
// tutorial write to `calls`.
class PreferenceFixture : public ::testing::Test,
                          protected testing::SimProgramPlatform<TestKeyTable> {
 protected:
  PreferenceFixture() { sim.addScreen({.frame = {0, 0, 1920, 1080}, .displayNumber = 1}); }

  // Drops every window deleted later, as the event loop would.
  ~PreferenceFixture() override {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  PreferenceLinks links() {
    return {.settings = services.settings,
            .shortcuts = services.shortcuts,
            .workingGroup = services.workingGroup,
            .updates = services.updates,
            .launchAtLogin = launchAtLogin,
            .keyTable = keyTable,
            .version = {.shortVersion = "1.2.0", .buildNumber = "34"},
            .setMenubarIconHidden =
                [this](bool hidden) { calls.push_back(hidden ? "hide icon" : "show icon"); },
            .showTutorial = {},
            .screens = &platform.screens,
            .catalogue = &services.catalogue,
            .store = store.get()};
  }

  // A preference store on the live clients, as a preference window gets.
  PreferenceEnvironment preferenceEnvironment() {
    return {.appClient = AppClient::live(services.catalogue),
            .ruledAppClient = RuledAppClient::live(data),
            .extraAppClient = ExtraAppClient::live(data),
            .ruleClient = RuleClient::live(data),
            .mainQueue = scheduler,
            .uuid = [] { return Uuid::random(); }};
  }

  // Installs an application entry in the system folder, named `name`.
  void install(const std::string& bundleID, const std::string& name) {
    sim.workspace().addApplication("/usr/share/applications/" + bundleID, {bundleID, name});
  }

  // Stores `chord` as the global hotkey of `type` through the shortcut store.
  void storeHotkey(std::optional<KeyChord> chord, std::int32_t type) {
    services.shortcuts.send(ShortcutsActions::UpdateShortcut{std::move(chord), type});
    scheduler.runUntilIdle();
  }

  KeyChord chord(const std::string& key, std::uint32_t modifiers) {
    return *KeyChord::withModifiers(key, modifiers, keyTable);
  }

  template <typename Widget = QWidget>
  static Widget* find(QWidget& root, const char* name) {
    auto* found = root.findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no " << name;
    return found;
  }

  // The buttons a person sees under `root`, by their text.
  static std::vector<std::string> buttonTexts(QWidget& root) {
    std::vector<std::string> texts;
    for (auto* button : root.findChildren<QAbstractButton*>()) {
      if (!button->isHidden()) texts.push_back(button->text().toStdString());
    }
    return texts;
  }

  SimServiceStore storeHome{sim};
  CoreDataUtils& data = storeHome.data;
  std::vector<std::string> calls;
  IconCache icons{[this](const std::string& bundleId, int side) {
    return services.catalogue.appIcon(bundleId, side);
  }};
  Services services{
      platform,
      {.statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
       .guide = [](LayoutGuideView::Intents) { return nullptr; },
       .panel = BlankPanelView::make,
       .quickConfig = QuickConfigPanel::factory(icons)},
      data,
      storeHome.clients(),
      {.version = {.shortVersion = "1.2.0", .buildNumber = "34"},
       .ownBundleId = "tilora.desktop",
       .relaunch = [] {},
       .quit = [] {}}};
  std::unique_ptr<PreferenceStore> store = makePreferenceStore(preferenceEnvironment());
  PreferenceLinks preferenceLinks = links();
};

}  // namespace tilora::testing
