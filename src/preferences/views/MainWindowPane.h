#pragma once

#include <QWidget>
#include <optional>
#include <string>

#include "arch/Cancellable.h"
#include "platform/qt/IconCache.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "preferences/views/DesktopEntryChooser.h"

class QListView;

namespace tilora {

class MainWindowListModel;
class SearchTextField;

// The Main window pane: every application of the store's list with a check
// box for "Main Window Only", the main-only ones first, filtered by a search
// field, and a button that adds an application from its desktop entry. Adding
// turns "Main Window Only" on and never off; an application listed already is
// not listed twice. Shown, it asks the store for the applications and the
// ruled apps. Main thread.
class MainWindowPane : public QWidget {
 public:
  MainWindowPane(PreferenceStore& store, PreferenceLinks& links,
                 DesktopEntryChooser chooseEntry = chooseDesktopEntry, QWidget* parent = nullptr);
  ~MainWindowPane() override;
  MainWindowPane(const MainWindowPane&) = delete;
  MainWindowPane& operator=(const MainWindowPane&) = delete;

  // Adds the application whose desktop entry is at `path`; nothing when the
  // catalogue cannot tell which application that is.
  void addEntryAt(const std::string& path);

  QListView& list() { return *list_; }
  const MainWindowListModel& model() const { return *model_; }
  SearchTextField& search() { return *search_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showRows();
  // Selects and scrolls to the row of `revealed_`, whenever it is listed.
  void reveal();

  PreferenceStore& store_;
  const AppCatalogue& catalogue_;
  DesktopEntryChooser chooseEntry_;
  IconCache icons_;
  SearchTextField* search_;
  MainWindowListModel* model_;
  QListView* list_;
  // The application added last: its row stays selected as the rows change,
  // until the user presses a row.
  std::optional<std::string> revealed_;
  Cancellable observation_;
};

}  // namespace tilora
