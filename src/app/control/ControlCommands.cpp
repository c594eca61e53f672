/*
 * Carries out a decoded ControlRequest on the running program's Services. handle first refuses
 * layout, layout-all and quick-config until the layout owner is set up, then dispatches each
 * command to a helper that checks its argument and the present state before touching any owner.
 * Problems come back as failure answers with a text, not as exceptions. A successful rules import
 * is followed by reloadRules, so the layout, shortcut and preference stores read the imported data
 * again.
 */
#include "app/control/ControlCommands.h"

#include <utility>

#include "app/Services.h"
#include "app/control/CommandNames.h"
#include "app/control/RulesTransfer.h"
#include "app/control/StatusReport.h"

namespace tilora {

namespace {

using Command = ControlRequest::Command;

// One shared answer for every command that needs the desktop owners before the first-run setup has
// finished.
const ControlAnswer kNotSetUp =
    ControlAnswer::failure("Tilora is not set up yet: finish the first-run window.");

// The name people know the window's application by: its entry's name, else its id.
std::string applicationName(const Services& services, const WindowRef& window) {
  // Falls back step by step: no application or no bundle identifier gives a generic phrase, and a
  // catalogue entry with an empty name gives the bundle identifier itself.
  auto application = window->application();
  std::optional<std::string> bundleID;
  if (application) bundleID = application->bundleIdentifier();
  if (!bundleID) return "its application";
  auto app = services.catalogue.lookUpApp(*bundleID);
  return app && !app->name.empty() ? app->name : *bundleID;
}

ControlAnswer layout(Services& services, const std::string& name) {
  // The mode is checked before the window, so an unknown name is reported even when no window is
  // in front.
  auto mode = CommandNames::layoutMode(name);
  if (!mode) return ControlAnswer::failure("Unknown layout mode \"" + name + "\".");
  const WindowRef window = services.layout.state().frontmostWindow;
  if (!window) return ControlAnswer::failure("No front-most window to lay out.");
  // Moving to another display is refused with fewer than two screens, before anything is laid out.
  if (mode->kind() == LayoutMode::Case::moveToOtherScreen &&
      services.platform.screens.screens().size() < 2) {
    return ControlAnswer::failure("There is only one display: no other display to move to.");
  }
  services.menubar.layoutWindow(*mode);
  return ControlAnswer::success(std::string(mode->title()) + " on " +
                                applicationName(services, window));
}

ControlAnswer preferences(Services& services, const std::string& name) {
  // An empty argument opens the general pane; a nonempty unknown name such as "keys" fails.
  auto pane = name.empty() ? PreferenceType::general : CommandNames::pane(name);
  if (!pane) return ControlAnswer::failure("Unknown preference pane \"" + name + "\".");
  services.preferences.show(*pane);
  return ControlAnswer::success("");
}

ControlAnswer quickConfig(Services& services) {
  if (!services.layout.state().frontmostWindow) {
    return ControlAnswer::failure("No front-most window to configure.");
  }
  services.menubar.quickConfig();
  return ControlAnswer::success("");
}

ControlAnswer status(const Services& services, bool json) {
  const StatusReport report = StatusReport::of(services);
  return ControlAnswer::success(json ? report.json() : report.text());
}

// Every owner that holds rules, per-application settings or hotkeys reads
// them again: the layout store, the shortcut store (which registers the rule
// hotkeys anew) and an open preference window.
void reloadRules(Services& services) {
  // The layout and shortcut stores are only told once the layout owner is set up; before that only
  // a preference window's store reloads.
  if (services.layout.isSetUp()) {
    services.layout.send(LayoutAction::AllRules{});
    services.layout.send(LayoutAction::AllRuledApp{});
    services.shortcuts.send(ShortcutsActions::ReloadAll{});
  }
  // A null store is skipped, so nothing is sent when store() gives none.
  if (PreferenceStore* store = services.preferences.store()) {
    store->send(PreferenceActions::AllApps{});
    store->send(PreferenceActions::AllRuledApp{});
    store->send(PreferenceActions::AllRules{});
  }
}

ControlAnswer importRules(Services& services, const ControlRequest& request) {
  ControlAnswer answer =
      RulesTransfer::importRules(services.data.container(), request, services.platform.keyTable);
  // A failed import leaves the store as it was, so nothing needs reloading.
  if (answer.ok) reloadRules(services);
  return answer;
}

// The commands that work on the owners set up for the desktop.
bool needsSetUp(Command command) {
  return command == Command::layout || command == Command::layoutAll ||
         command == Command::quickConfig;
}

}  // namespace

ControlCommands::ControlCommands(Services& services, std::function<void()> reopen)
    : services_(services), reopen_(std::move(reopen)) {}

ControlAnswer ControlCommands::handle(const ControlRequest& request) {
  // Checked ahead of the switch, so none of the three commands reaches its helper before setup.
  if (needsSetUp(request.command) && !services_.layout.isSetUp()) return kNotSetUp;
  switch (request.command) {
    case Command::reopen:
      reopen_();
      return ControlAnswer::success("");
    case Command::layout:
      return layout(services_, request.argument);
    case Command::layoutAll:
      services_.menubar.layoutAll();
      return ControlAnswer::success("");
    case Command::preferences:
      return preferences(services_, request.argument);
    case Command::quickConfig:
      return quickConfig(services_);
    case Command::status:
      return status(services_, request.json);
    case Command::rulesExport:
      return RulesTransfer::exportRules(services_.data.container());
    case Command::rulesImport:
      return importRules(services_, request);
  }
  // Reached only for a Command value outside the listed cases, since every case returns.
  return ControlAnswer::failure("Unknown command.");
}

}  // namespace tilora
