#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppSetup.h"
#include "app/Services.h"
#include "app/control/ControlCommands.h"
#include "keyboard/hotkeys/TestKeyTable.h"
#include "store/CoreDataUtils.h"
#include "support/BlankDoubles.h"
#include "support/SimProgramPlatform.h"
#include "support/SimServiceStore.h"

namespace tilora::testing {

// A panel that draws nothing.
class BlankQuickConfigPanel : public QuickConfigView {
 public:
  void show() override {}
};

// The program's owners on a simulated desktop of one 1920 × 1080 screen (a 30-pixel top panel),
// with a real store file, and the commands over them. The preference panes and quick-config panels
// opened are recorded; nothing is set up until a test says so.
class ControlFixture : public ::testing::Test, protected SimProgramPlatform<TestKeyTable> {
 protected:
  static inline const std::string kEditor = "org.example.Editor.desktop";

  ControlFixture() {
    auto screen = sim.addScreen({.frame = {0, 0, 1920, 1080},
                                 .visibleFrame = Rect{0, 30, 1920, 1050},
                                 .name = "DP-1",
                                 .displayNumber = 1});
    sim.setMainScreen(screen->nativeScreen());
    sim.workspace().addApplication("/usr/share/applications/" + kEditor,
                                   {.bundleId = kEditor, .name = "Editor"});
  }

  ServiceViews views() {
    return {.statusItem = [](MenubarManager&) { return std::make_unique<BlankStatusItem>(); },
            .guide = [](LayoutGuideView::Intents) { return std::make_unique<BlankGuideView>(); },
            .panel = BlankPanelView::make,
            .preferences =
                [this](PreferenceType pane, Rect, PreferenceLinks&, PreferenceWindowView::Intents) {
                  panes.push_back(pane);
                  return std::make_unique<BlankPreferenceWindow>();
                },
            .quickConfig =
                [this](QuickConfigModel, Rect, QuickConfigView::Intents) {
                  ++quickConfigPanels;
                  return std::make_unique<BlankQuickConfigPanel>();
                }};
  }

  static ProgramLinks program() {
    return {.version = {.shortVersion = "0.1.0", .buildNumber = "7"},
            .ownBundleId = "tilora.desktop",
            .relaunch = [] {},
            .quit = [] {}};
  }

  void setUpProgram() {
    setup.setUpServices();
    scheduler.runUntilIdle();
  }

  // A focused window of the editor at `frame`, once the program has seen it.
  SimDesktop::WindowPtr focusedEditorWindow(Rect frame) {
    auto window = sim.openWindow(sim.launchApplication(kEditor), "notes", frame);
    sim.focus(window);
    scheduler.runUntilIdle();
    return window;
  }

  ControlAnswer run(ControlRequest request) {
    ControlAnswer answer = commands.handle(request);
    scheduler.runUntilIdle();
    return answer;
  }

  ControlAnswer run(ControlRequest::Command command, std::string argument = "") {
    return run(ControlRequest{.command = command, .argument = std::move(argument)});
  }

  std::vector<PreferenceType> panes;
  int quickConfigPanels = 0;
  int reopens = 0;
  SimServiceStore storeHome{sim};
  CoreDataUtils& data = storeHome.data;
  Services services{platform, views(), data, storeHome.clients(), program()};
  AppSetup setup{services};
  ControlCommands commands{services, [this] { ++reopens; }};
};

}  // namespace tilora::testing
