/*
 * Builds the Rules pane's detail for one rule: a hotkey recorder, a column of pickers beside the
 * rule grid, and a searchable list of applications with check boxes. Each control forwards its
 * edit to editor_, which is given send and updateCustomShortcut as its ways to act. Most controls
 * then call refresh, which redraws the controls from editor_. The view also observes the store:
 * after any action, if the rule is still listed, it re-reads the screens, lets editor_ follow the
 * new state and refreshes. The destructor cancels that observation.
 */
#include "preferences/views/RuleDetailView.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <variant>

#include "layout/ScreenFrames.h"
#include "preferences/views/HotkeyView.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/RuleGridWidget.h"
#include "preferences/views/SearchTextField.h"
#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

constexpr QSize kRecorderSize{180, 26};
constexpr QSize kSettingsSize{250, 170};
constexpr int kPickerLabelWidth = 80;
constexpr int kPickerWidth = 130;
constexpr QSize kSearchSize{200, 30};
constexpr QSize kToggleSymbolSize{12, 12};
constexpr qreal kNotedOpacity = 0.5;
// The toggle's symbol colour, fixed rather than taken from the palette.
const QColor kSymbolBlue{0x0a, 0x84, 0xff};

// The mode entries, in the index order of grid.mode().
const char* const kModeNames[] = {"Fixed position", "Matrix arranged", "Auto fullscreen"};

QString qs(const std::string& text) {
  return QString::fromStdString(text);
}

QLabel* instructionLabel() {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("ruleInstruction"));
  label->setFont(PaneStyle::captionFont(label->font()));
  // The instruction is drawn in red at caption size.
  label->setPalette(PaneStyle::withText(label->palette(), Qt::red));
  label->setWordWrap(true);
  return label;
}

}  // namespace

RuleDetailView::RuleDetailView(PreferenceStore& store, RecordId ruleId, PreferenceLinks& links,
                               QWidget* parent)
    : QWidget(parent),
      store_(store),
      ruleId_(std::move(ruleId)),
      links_(links),
      editor_({.send = [this](RuleDetailAction action) { send(std::move(action)); },
               .updateCustomShortcut =
                   [this](const RecordId& rule, const std::optional<KeyChord>& chord) {
                     // Hotkey changes go to the shortcuts store, not the preference store, keyed
                     // by the rule's record id.
                     links_.shortcuts.send(ShortcutsActions::UpdateCustomShortcut{rule, chord});
                   }}) {
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(buildHotkeyRow());
  layout->addWidget(buildSettings());
  layout->addWidget(buildListHeader());
  // buildList makes apps_ without returning it, so it must run before apps_ is added to the
  // layout.
  buildList();
  layout->addWidget(apps_, 1);

  // Gives editor_ the screen names before it first takes the rule's state.
  readScreens();
  // If the rule is missing from the store, editor_ stays as constructed and the controls show its
  // values.
  if (const RuleDetailState* shown = detail()) {
    editor_.appear(*shown, links_.shortcuts.state().shortcuts, links_.keyTable);
  }
  // The recorder is set only here; the observer below never resets it.
  hotkey_->setChord(editor_.chord());
  refresh();

  // Any store action triggers this, including the actions this view sends. If the rule has left
  // the store, the view stays as it was.
  observation_ = store_.observe([this](const PreferenceAction&, const PreferenceState&) {
    const RuleDetailState* shown = detail();
    if (!shown) return;
    readScreens();
    editor_.follow(*shown);
    refresh();
  });
}

RuleDetailView::~RuleDetailView() {
  // Cancelled so the store cannot call the lambda, which captures this, after the view is gone.
  observation_.cancel();
}

const RuleDetailState* RuleDetailView::detail() const {
  const auto& details = store_.state().rulesDetail;
  const auto found =
      std::ranges::find(details, ruleId_, [](const RuleDetailState& d) { return d.rule.id; });
  return found == details.end() ? nullptr : &*found;
}

void RuleDetailView::send(RuleDetailAction action) {
  if (const RuleDetailState* shown = detail()) {
    // The action carries the detail entry's own id, shown->id, rather than ruleId_. If no entry
    // matches, the action is dropped.
    store_.send(PreferenceActions::RuleDetail{shown->id, std::move(action)});
  }
}

void RuleDetailView::readScreens() {
  std::vector<std::string> names;
  // Without a screen source, editor_ gets an empty list of names.
  if (links_.screens) {
    for (const auto& screen : links_.screens->screens()) {
      names.push_back(ScreenFrames::screenDisplayName(screen));
    }
  }
  editor_.setScreens(std::move(names));
}

QWidget* RuleDetailView::buildHotkeyRow() {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* caption = new QLabel(QStringLiteral("Hotkey:"));
  caption->setFont(PaneStyle::captionFont(caption->font()));
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The stretch on the caption pushes the fixed-size recorder to the right edge.
  layout->addWidget(caption, 1);
  hotkey_ = new HotkeyView(links_.keyTable);
  hotkey_->setObjectName(QStringLiteral("ruleHotkey"));
  hotkey_->setFixedSize(kRecorderSize);
  hotkey_->setShowClearButton(true);
  hotkey_->setRecordingLink(&links_.shortcuts);
  hotkey_->onChordChanged(
      [this](const std::optional<KeyChord>& chord) { editor_.changeChord(chord); });
  layout->addWidget(hotkey_);
  return row;
}

// The settings column beside the grid.
QWidget* RuleDetailView::buildSettings() {
  editing_ = new QWidget;
  auto* layout = new QHBoxLayout(editing_);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* settings = new QWidget;
  settings->setFixedSize(kSettingsSize);
  auto* column = new QVBoxLayout(settings);
  column->setContentsMargins(0, 0, 0, 0);
  instruction_ = instructionLabel();
  column->addWidget(instruction_);
  // pickers_ gets its layout before any addPicker call, because addPicker appends to
  // pickers_->layout().
  pickers_ = new QWidget;
  auto* pickers = new QVBoxLayout(pickers_);
  pickers->setContentsMargins(0, 0, 0, 0);
  column->addWidget(pickers_);
  column->addStretch(1);

  mode_ = addPicker(QStringLiteral("Mode:"), "ruleMode");
  for (const char* name : kModeNames) mode_->addItem(QString::fromLatin1(name));
  column_ = addPicker(QStringLiteral("Column:"), "ruleColumn");
  row_ = addPicker(QStringLiteral("Row:"), "ruleRow");
  // Column and row share the entries 1 to kMaxSide, so index i stands for i+1.
  for (int n = 1; n <= RuleGridEditor::kMaxSide; ++n) {
    column_->addItem(QString::number(n));
    row_->addItem(QString::number(n));
  }
  monitor_ = addPicker(QStringLiteral("Monitor:"), "ruleMonitor");

  connect(mode_, &QComboBox::activated, this, [this](int index) {
    editor_.chooseMode(index);
    refresh();
  });
  connect(column_, &QComboBox::activated, this, [this](int index) {
    editor_.chooseColumn(index);
    refresh();
  });
  connect(row_, &QComboBox::activated, this, [this](int index) {
    editor_.chooseRow(index);
    refresh();
  });
  connect(monitor_, &QComboBox::activated, this,
          [this](int index) { editor_.chooseMonitor(static_cast<std::size_t>(index)); });

  layout->addWidget(settings);
  grid_ = new RuleGridWidget(editor_.grid());
  grid_->setObjectName(QStringLiteral("ruleGrid"));
  // The grid widget draws editor_.grid(); after its edits, editor_ is told and the pickers follow
  // through refresh.
  grid_->onEdited([this] {
    editor_.gridEdited();
    refresh();
  });
  layout->addWidget(grid_, 0, Qt::AlignTop);
  layout->addStretch(1);
  return editing_;
}

// A row of the settings column: the label, right-aligned, and the picker.
QComboBox* RuleDetailView::addPicker(const QString& label, const char* name) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(label);
  title->setFixedWidth(kPickerLabelWidth);
  title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  layout->addWidget(title);
  auto* picker = new QComboBox;
  picker->setObjectName(QString::fromLatin1(name));
  picker->setFixedWidth(kPickerWidth);
  layout->addWidget(picker);
  layout->addStretch(1);
  // Each picker gets its own row widget, which refreshPickers hides or shows as a whole.
  pickers_->layout()->addWidget(row);
  return picker;
}

QWidget* RuleDetailView::buildListHeader() {
  auto* header = new QWidget;
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 0, 0);
  editingToggle_ = new QToolButton;
  editingToggle_->setObjectName(QStringLiteral("ruleEditingToggle"));
  editingToggle_->setAutoRaise(true);
  editingToggle_->setIconSize(kToggleSymbolSize);
  connect(editingToggle_, &QToolButton::clicked, this, [this] {
    editor_.toggleHideEditing();
    refresh();
  });
  layout->addWidget(editingToggle_);
  layout->addWidget(new QLabel(QStringLiteral("Apply the rule automatically:")));
  layout->addStretch(1);
  search_ = new SearchTextField(QStringLiteral("Search..."));
  search_->setObjectName(QStringLiteral("ruleSearch"));
  search_->setFixedSize(kSearchSize);
  // A search only rebuilds the list; the pickers and the grid do not depend on it.
  search_->onQueryChanged([this](const QString& query) {
    editor_.setSearchText(query.toStdString());
    refreshList();
  });
  layout->addWidget(search_);
  return header;
}

// Ticking a row's check box attaches the application to the rule (moving it
// from another rule) or detaches it; the tick shown is the store's.
void RuleDetailView::buildList() {
  apps_ = new QListWidget;
  apps_->setObjectName(QStringLiteral("ruleApps"));
  connect(apps_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // UserRole holds the bundle ID that refreshList stored. The item's new check state is not
    // read; editor_ decides the change.
    editor_.toggleApp(item->data(Qt::UserRole).toString().toStdString());
  });
}

void RuleDetailView::refresh() {
  editing_->setVisible(!editor_.hideEditing());
  // The down symbol shows while the editing area is hidden, and the up symbol while it is shown.
  editingToggle_->setIcon(
      symbolIcon(editor_.hideEditing() ? "arrowtriangle.down.square" : "arrowtriangle.up.square",
                 kSymbolBlue));
  const QString instruction = qs(editor_.grid().instruction());
  instruction_->setText(instruction);
  // An empty instruction hides the label, so it takes no space.
  instruction_->setVisible(!instruction.isEmpty());
  refreshPickers();
  grid_->update();
  refreshList();
}

void RuleDetailView::refreshPickers() {
  const RuleGridEditor& grid = editor_.grid();
  // Blocked so clear() and setCurrentIndex emit nothing while the pickers are redrawn.
  const QSignalBlocker blockers[] = {QSignalBlocker(mode_), QSignalBlocker(column_),
                                     QSignalBlocker(row_), QSignalBlocker(monitor_)};
  mode_->setCurrentIndex(grid.mode());
  column_->setCurrentIndex(grid.column());
  row_->setCurrentIndex(grid.row());
  // Hiding the parent row widget hides the picker together with its label.
  column_->parentWidget()->setVisible(editor_.showsGridPickers());
  row_->parentWidget()->setVisible(editor_.showsGridPickers());

  // The monitor entries are rebuilt each time, so a change in screens shows up on the next
  // refresh.
  monitor_->clear();
  for (const auto& entry : editor_.monitorEntries()) monitor_->addItem(qs(entry.label));
  monitor_->setCurrentIndex(static_cast<int>(editor_.monitorIndex()));
  monitor_->parentWidget()->setVisible(editor_.showsMonitorPicker());
}

void RuleDetailView::refreshList() {
  // setCheckState emits itemChanged, which would call toggleApp for every row; the blocker stops
  // that while the list is rebuilt.
  const QSignalBlocker blocker(apps_);
  apps_->clear();
  const QColor text = palette().color(QPalette::Text);
  QColor faded = text;
  faded.setAlphaF(kNotedOpacity);
  for (const auto& row : editor_.rows()) {
    QString label = qs(row.app.name);
    // For example, an app named Editor with the note "In Coding" reads "Editor    —  In Coding".
    if (!row.note.empty()) label += QStringLiteral("    —  ") + qs(row.note);
    auto* item = new QListWidgetItem(label, apps_);
    item->setData(Qt::UserRole, qs(row.app.bundleID));
    // Rows can be checked but not selected.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(row.checked ? Qt::Checked : Qt::Unchecked);
    // Rows with a note are drawn at half opacity in the text colour.
    item->setForeground(row.note.empty() ? text : faded);
  }
}

}  // namespace tilora
