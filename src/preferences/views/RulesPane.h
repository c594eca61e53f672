#pragma once

#include <QWidget>
#include <optional>

#include "arch/Cancellable.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "store/RecordId.h"

class QListView;
class QPushButton;
class QStackedWidget;

namespace tilora {

class RuleListModel;

// The Rules pane: the list of rules with the editor of the selected one
// beside it, and the buttons that add a rule and remove the selected one.
// The selection names a rule, not an editor state: every rules response
// makes the store's editor states anew. Shown, it asks the store for the
// ruled apps, the applications and the rules, in that order. Main thread.
class RulesPane : public QWidget {
 public:
  // The time after adding or removing a rule at which the list selects the
  // new rule, or the one beside the removed rule.
  static constexpr double kSelectionDelay = 0.2;

  RulesPane(PreferenceStore& store, PreferenceLinks& links, QWidget* parent = nullptr);
  ~RulesPane() override;
  RulesPane(const RulesPane&) = delete;
  RulesPane& operator=(const RulesPane&) = delete;

  const std::optional<RecordId>& selection() const { return selection_; }
  // Selects `rule` (none: nothing) and shows its editor.
  void select(std::optional<RecordId> rule);

  QListView& list() { return *list_; }
  const RuleListModel& model() const { return *model_; }
  // The editor of the selected rule; null while none is selected.
  QWidget* detail() const { return detail_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildListColumn();
  void addRule();
  void removeRule();
  // The list and the hint follow the store's editor states.
  void showRows();
  // The list's selection and the editor follow `selection_`.
  void showSelection();
  void showDetail();
  void listSelectionChanged();

  PreferenceStore& store_;
  PreferenceLinks& links_;
  RuleListModel* model_;
  QListView* list_;
  QStackedWidget* listOrHint_;
  QPushButton* remove_;
  QStackedWidget* detailArea_;
  QWidget* detail_ = nullptr;
  std::optional<RecordId> selection_;
  // The rule `detail_` edits.
  std::optional<RecordId> detailRule_;
  bool showingSelection_ = false;
  Cancellable observation_;
  Cancellable selectionTimer_;
};

}  // namespace tilora
