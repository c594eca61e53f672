#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "arch/Cancellable.h"
#include "platform/qt/IconCache.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "preferences/views/DesktopEntryChooser.h"
#include "store/AppInfo.h"

class QListWidget;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace tilora {

// The Excluded pane: the applications Tilora leaves alone, each with a button
// that takes it off the list, and an "Add" menu that picks a running
// application or a desktop entry. Adding excludes and never includes again:
// an application excluded already is ticked in the menu and choosing it
// changes nothing. Shown, it asks the store for the ruled apps and the
// applications. Main thread.
class ExcludedPane : public QWidget {
 public:
  static constexpr int kIconSide = 32;

  ExcludedPane(PreferenceStore& store, PreferenceLinks& links,
               DesktopEntryChooser chooseEntry = chooseDesktopEntry, QWidget* parent = nullptr);
  ~ExcludedPane() override;
  ExcludedPane(const ExcludedPane&) = delete;
  ExcludedPane& operator=(const ExcludedPane&) = delete;

  // Excludes the application, unless it is excluded already.
  void exclude(const std::string& bundleID);
  // Excludes the application whose desktop entry is at `path`; nothing when
  // the catalogue cannot tell which application that is.
  void excludeEntryAt(const std::string& path);

  // The applications listed, in order.
  const std::vector<AppInfo>& apps() const { return apps_; }
  QListWidget& list() { return *list_; }
  QToolButton& addButton() { return *add_; }
  // The running applications submenu, filled when it is about to show.
  QMenu& runningAppsMenu() { return *running_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QToolButton* buildAddButton();
  void fillRunningApps();
  void showApps();
  QWidget* rowWidget(const AppInfo& app);

  PreferenceStore& store_;
  const AppCatalogue& catalogue_;
  DesktopEntryChooser chooseEntry_;
  IconCache icons_;
  QStackedWidget* listOrHint_;
  QListWidget* list_;
  QToolButton* add_;
  QMenu* running_ = nullptr;
  std::vector<AppInfo> apps_;
  Cancellable observation_;
};

}  // namespace tilora
