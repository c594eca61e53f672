#include "app/AppSetup.h"

namespace tilora {

void AppSetup::setUpServices() {
  if (hasSetUp_) return;
  hasSetUp_ = true;
  Services& s = services_;
  s.workingGroup.startWorkingGroup();
  s.layout.setUp(s.data);
  s.dispatch.startWindowObservation();
  s.menubar.setUp(s.views.statusItem);
  if (const auto& problem = s.data.problem())
    s.menubar.showOnIcon("Tilora is not saving", *problem);
  s.guide.createWindow();
  s.shortcuts.send(ShortcutsActions::ReloadAll{});
  s.shortcuts.startKeyTap();
  s.updates.setUp();
}

}  // namespace tilora
