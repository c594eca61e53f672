#include "preferences/views/PreferencePanes.h"

#include "arch/DebugLog.h"
#include "preferences/views/AboutPane.h"
#include "preferences/views/ExcludedPane.h"
#include "preferences/views/GeneralPane.h"
#include "preferences/views/HotkeysPane.h"
#include "preferences/views/MainWindowPane.h"
#include "preferences/views/RulesPane.h"
#include "preferences/views/WebLinks.h"
#include "preferences/views/WorkingGroupPreferenceView.h"

namespace tilora {

namespace {

// A pane that works through the window's preference store. The preference
// manager sets the store for each window it opens; without one, or without
// the catalogue, the pane is left empty.
template <typename Pane>
QWidget* storePane(PreferenceLinks& links) {
  if (!links.store || !links.catalogue) {
    debugLog("A preference pane was made without its store or catalogue.");
    return new QWidget;
  }
  return new Pane(*links.store, links);
}

}  // namespace

QWidget* makePane(PreferenceType pane, PreferenceLinks& links,
                  const std::function<void(PreferenceType)>& select) {
  switch (pane) {
    case PreferenceType::general:
      return new GeneralPane(links, generalPaneLinks(),
                             [select] { select(PreferenceType::hotkeys); });
    case PreferenceType::hotkeys:
      return new HotkeysPane(links, nullptr);
    case PreferenceType::workingGroup:
      return new WorkingGroupPreferenceView(links, nullptr);
    case PreferenceType::rules:
      return storePane<RulesPane>(links);
    case PreferenceType::mainWindow:
      return storePane<MainWindowPane>(links);
    case PreferenceType::excluded:
      return storePane<ExcludedPane>(links);
    case PreferenceType::about:
      return new AboutPane(links.version, feedbackAddress());
    case PreferenceType::usage:
      return nullptr;
  }
  return nullptr;
}

}  // namespace tilora
