#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/MenubarManager.h"
#include "layout/LayoutManager.h"
#include "layout/NoLayoutGuide.h"
#include "platform/sim/SimObservationState.h"
#include "store/AppCatalogue.h"
#include "support/LiveLayoutEnvironment.h"
#include "support/SimDeskFixture.h"

namespace tilora::testing {

// A status item that remembers whether it is shown.
class RecordingStatusItem : public StatusItem {
 public:
  explicit RecordingStatusItem(std::vector<bool>& visibility) : visibility_(visibility) {}
  void setVisible(bool visible) override { visibility_.push_back(visible); }
  void showMessage(const std::string&, const std::string&) override {}

 private:
  std::vector<bool>& visibility_;
};

// The menu's owner on a simulated desktop, with a real layout store on a real
// store file; the desktop's windows are known without starting observation.
// What the menu asks of the rest of the program is written to `calls`;
// screens are added by each test before the menu is set up.
class MenuFixture : public SimDeskFixture {
 protected:
  static inline const std::string kEditor = "org.example.Editor.desktop";

  MenuFixture() { desktop.observation = std::make_shared<SimObservationState>(sim); }

  std::shared_ptr<SimScreen> addScreen(const std::string& name, Rect frame) {
    return sim.addScreen({.frame = frame, .name = name, .displayNumber = ++displays});
  }

  void installEditor() {
    sim.workspace().addApplication("/usr/share/applications/" + kEditor,
                                   {.bundleId = kEditor, .name = "Editor"});
    sim.workspace().addIcon("/usr/share/applications/" + kEditor, 32, "accessories-text-editor");
  }

  // A window of `bundle` at `frame`, reported to the layout store as front-most.
  SimDesktop::WindowPtr frontmostWindow(const std::optional<std::string>& bundle, Rect frame) {
    auto window = sim.openWindow(sim.launchApplication(bundle), "document", frame);
    sim.focus(window);
    settle();
    layout.send(LayoutAction::FrontmostWindowChanged{window});
    return window;
  }

  void setUpMenu() {
    menu.setUp([this](MenubarManager&) -> std::unique_ptr<StatusItem> {
      if (trayRefuses) return nullptr;
      return std::make_unique<RecordingStatusItem>(visibility);
    });
  }

  // The titles of the items a person sees, separators as "-".
  std::vector<std::string> visibleTitles() const {
    std::vector<std::string> titles;
    for (const auto& item : menu.items()) {
      if (!item.isHidden) titles.push_back(item.isSeparator ? "-" : item.title);
    }
    return titles;
  }

  const MenuItem& itemTitled(const std::string& title) const {
    for (const auto& item : menu.items()) {
      if (item.title == title) return item;
    }
    ADD_FAILURE() << "no item " << title;
    static const MenuItem none;
    return none;
  }

  std::size_t indexOf(const std::string& title) const {
    for (std::size_t i = 0; i < menu.items().size(); ++i) {
      if (menu.items()[i].title == title) return i;
    }
    ADD_FAILURE() << "no item " << title;
    return menu.items().size();
  }

  MenubarManager::Links links() {
    return {.settings = settings,
            .layout = layout,
            .catalogue = catalogue,
            .desktop = desktop,
            .layoutAllWindows = [this] { calls.push_back("layout all"); },
            .showQuickConfig =
                [this](WindowRef window) { calls.push_back("quick config " + window->title()); },
            .showPreferences = [this] { calls.push_back("preferences"); },
            .checkUpdates = [this] { calls.push_back("check updates"); },
            .quit = [this] { calls.push_back("quit"); }};
  }

  LayoutManagerEnvironment layoutEnvironment() {
    return liveLayoutEnvironment(data, scheduler, desktop, guide,
                                 [this] { return settings.isAutoLayoutDisabled(); });
  }

  NoLayoutGuide guide;
  LayoutManager layout{layoutEnvironment(), "org.tilora.Tilora.desktop", scheduler};
  AppCatalogue catalogue{sim.workspace(), sim.workspace()};
  std::vector<std::string> calls;
  std::vector<bool> visibility;
  bool trayRefuses = false;
  MenubarManager menu{links(), {.shortVersion = "1.2.0", .buildNumber = "34"}};
  std::uint32_t displays = 0;
};

}  // namespace tilora::testing
