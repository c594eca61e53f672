/*
 * Runs the owners' set-up steps once, in a fixed order, logging after each one so that a start-up
 * that stalls shows where it stopped.
 */
#include "app/AppSetup.h"

#include "arch/DebugLog.h"

namespace tilora {

void AppSetup::setUpServices() {
  if (hasSetUp_) return;
  // The flag is set before any step runs, so a second call returns at once, even one made from
  // within a step.
  hasSetUp_ = true;
  Services& s = services_;
  s.workingGroup.startWorkingGroup();
  debugLog("set-up: working group started");
  s.layout.setUp(s.data);
  debugLog("set-up: layout store set up");
  s.dispatch.startWindowObservation();
  debugLog("set-up: window observation started");
  s.menubar.setUp(s.views.statusItem);
  // This comes after the menubar's setUp because showOnIcon needs the status item to exist and
  // show; before that it shows nothing.
  if (const auto& problem = s.data.problem())
    s.menubar.showOnIcon("Tilora is not saving", *problem);
  debugLog("set-up: tray icon asked for");
  s.guide.createWindow();
  debugLog("set-up: layout guide window made");
  s.shortcuts.send(ShortcutsActions::ReloadAll{});
  debugLog("set-up: hotkey reload sent");
  s.shortcuts.startKeyTap();
  debugLog("set-up: key tap started");
  s.updates.setUp();
  debugLog("set-up: update checker set up");
}

}  // namespace tilora
