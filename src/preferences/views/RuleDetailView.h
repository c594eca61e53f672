#pragma once

#include <QWidget>

#include "arch/Cancellable.h"
#include "preferences/PreferenceLinks.h"
#include "preferences/PreferenceStore.h"
#include "preferences/RuleEditor.h"
#include "store/RecordId.h"

class QComboBox;
class QLabel;
class QListWidget;
class QToolButton;

namespace tilora {

class HotkeyView;
class RuleGridWidget;
class SearchTextField;

// The editor of one rule, named by its record id (the preference store gives
// its editor states new ids on every rules response): the rule's hotkey, the
// settings column (instruction line, "Mode:", "Column:", "Row:", "Monitor:")
// beside the grid, and the applications the rule is applied to, with a search
// field. It follows the rule's editor state in the store; only the user's
// edits are sent. What it shows and sends is RuleEditor's. Main thread.
class RuleDetailView : public QWidget {
 public:
  RuleDetailView(PreferenceStore& store, RecordId ruleId, PreferenceLinks& links,
                 QWidget* parent = nullptr);
  ~RuleDetailView() override;
  RuleDetailView(const RuleDetailView&) = delete;
  RuleDetailView& operator=(const RuleDetailView&) = delete;

  const RecordId& ruleId() const { return ruleId_; }
  const RuleEditor& editor() const { return editor_; }

 private:
  // The rule's editor state; null once the rule is gone.
  const RuleDetailState* detail() const;
  void send(RuleDetailAction action);
  void readScreens();

  QWidget* buildHotkeyRow();
  QWidget* buildSettings();
  QComboBox* addPicker(const QString& label, const char* name);
  QWidget* buildListHeader();
  void buildList();

  // Shows the editor's state again.
  void refresh();
  void refreshPickers();
  void refreshList();

  PreferenceStore& store_;
  RecordId ruleId_;
  PreferenceLinks& links_;
  RuleEditor editor_;
  HotkeyView* hotkey_ = nullptr;
  QWidget* editing_ = nullptr;
  QLabel* instruction_ = nullptr;
  QWidget* pickers_ = nullptr;
  QComboBox* mode_ = nullptr;
  QComboBox* column_ = nullptr;
  QComboBox* row_ = nullptr;
  QComboBox* monitor_ = nullptr;
  RuleGridWidget* grid_ = nullptr;
  QToolButton* editingToggle_ = nullptr;
  SearchTextField* search_ = nullptr;
  QListWidget* apps_ = nullptr;
  Cancellable observation_;
};

}  // namespace tilora
