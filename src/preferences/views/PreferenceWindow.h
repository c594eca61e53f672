#pragma once

#include <QPointer>
#include <optional>

#include "preferences/PreferenceWindowView.h"

class QListWidget;
class QStackedWidget;
class QWidget;

namespace tilora {

class ClosableWindow;

// The preference window on Qt: an ordinary managed window with the sidebar
// of panes on the left and the selected pane beside it. One pane is always
// selected: a click on the sidebar's empty area keeps the pane shown. Closed
// by the window manager, it tells its owner and goes off the screen.
class PreferenceWindow : public PreferenceWindowView {
 public:
  PreferenceWindow(PreferenceType pane, Rect frame, PreferenceLinks& links, Intents intents);
  ~PreferenceWindow() override;
  PreferenceWindow(const PreferenceWindow&) = delete;
  PreferenceWindow& operator=(const PreferenceWindow&) = delete;

  // Makes preference windows for the preference window's owner.
  static Factory factory();

  void show() override;
  void select(PreferenceType pane) override;

  // The pane selected in the sidebar.
  std::optional<PreferenceType> selection() const;
  QWidget& window();
  QListWidget& sidebar() { return *sidebar_; }
  QStackedWidget& panes() { return *panes_; }

 private:
  void buildSidebar();
  void selectionChanged();

  Intents intents_;
  // Deleted later, not at once: the owner may drop this view from within the
  // window's own close event.
  QPointer<ClosableWindow> window_;
  QListWidget* sidebar_;
  QStackedWidget* panes_;
  // The row selected last; the sidebar goes back to it when its selection is emptied.
  int preSelection_ = 0;
};

}  // namespace tilora
