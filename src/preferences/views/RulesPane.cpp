/*
 * Shows the rules list beside the editor of the selected rule and keeps both in step with the
 * preference store. Store actions that carry rules refresh the model; the selection is held as a
 * rule id in `selection_` and pushed to the list and the detail area by `showSelection`. Adding or
 * removing a rule sends the store action, then selects a rule after `kSelectionDelay` through a
 * cancellable timer on the main queue. `showingSelection_` stops the list's own selection signal
 * from feeding back into `select` while the pane sets the selection itself.
 */
#include "preferences/views/RulesPane.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <variant>

#include "preferences/RulesList.h"
#include "preferences/views/PaneHeader.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/RuleDetailView.h"
#include "preferences/views/RuleListModel.h"

namespace tilora {

namespace {

constexpr int kListColumnWidth = 260;
constexpr int kRowIconSide = 18;

QLabel* hintLabel() {
  auto* hint = new QLabel(QStringLiteral("Click the (+)Add button to start adding."));
  hint->setObjectName(QStringLiteral("rulesHint"));
  hint->setAlignment(Qt::AlignCenter);
  return hint;
}

// Whether the action can change the editor states the list shows.
bool changesRows(const PreferenceAction& action) {
  return std::holds_alternative<PreferenceActions::RulesResponse>(action) ||
         std::holds_alternative<PreferenceActions::RuleDetail>(action);
}

}  // namespace

RulesPane::RulesPane(PreferenceStore& store, PreferenceLinks& links, QWidget* parent)
    : QWidget(parent),
      store_(store),
      links_(links),
      model_(new RuleListModel(this)),
      list_(new QListView),
      listOrHint_(new QStackedWidget),
      remove_(PaneStyle::linkButton(QStringLiteral("Remove"), "minus.circle",
                                    palette().color(QPalette::ButtonText))),
      detailArea_(new QStackedWidget) {
  auto* columns = new QHBoxLayout(this);
  columns->setContentsMargins(0, 0, 0, 0);
  columns->setSpacing(0);
  columns->addWidget(buildListColumn());
  auto* divider = new QFrame;
  divider->setFrameShape(QFrame::VLine);
  divider->setFrameShadow(QFrame::Sunken);
  columns->addWidget(divider);
  detailArea_->setObjectName(QStringLiteral("ruleDetailArea"));
  // The empty page at index 0 is what the detail area shows once an editor is removed and no rule
  // is shown.
  detailArea_->addWidget(new QWidget);
  columns->addWidget(detailArea_, 1);

  showRows();
  // `showRows` shows the selection only when the rows changed, so it is shown here as well, which
  // sets the Remove button and the detail area even when the list starts empty.
  showSelection();
  observation_ = store_.observe([this](const PreferenceAction& action, const PreferenceState&) {
    if (changesRows(action)) showRows();
  });
}

RulesPane::~RulesPane() {
  // Both callbacks capture `this`, so they are cancelled before the pane goes away.
  observation_.cancel();
  selectionTimer_.cancel();
}

QWidget* RulesPane::buildListColumn() {
  auto* column = new QWidget;
  column->setFixedWidth(kListColumnWidth);
  QVBoxLayout* body = PaneHeader::buildForList(
      column, QStringLiteral("Custom rules"),
      QStringLiteral("You can set some custom rules for Tilora to automatically layout the "
                     "window."));

  list_->setObjectName(QStringLiteral("rulesList"));
  list_->setModel(model_);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setUniformItemSizes(true);
  list_->setIconSize(QSize(kRowIconSide, kRowIconSide));
  // The connection follows `setModel` because setting the model gives the view a new selection
  // model.
  QObject::connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   [this] { listSelectionChanged(); });
  // The hint is page 0 and the list page 1; `showRows` picks between them by those indices.
  listOrHint_->addWidget(hintLabel());
  listOrHint_->addWidget(list_);
  body->addWidget(listOrHint_, 1);

  auto* add = PaneStyle::linkButton(QStringLiteral("Add"), "plus.circle",
                                    palette().color(QPalette::ButtonText));
  add->setObjectName(QStringLiteral("addRule"));
  remove_->setObjectName(QStringLiteral("removeRule"));
  QObject::connect(add, &QPushButton::clicked, this, [this] { addRule(); });
  QObject::connect(remove_, &QPushButton::clicked, this, [this] { removeRule(); });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove_);
  buttons->addStretch(1);
  body->addLayout(buttons);
  return column;
}

void RulesPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  store_.send(PreferenceActions::AllRuledApp{});
  store_.send(PreferenceActions::AllApps{});
  store_.send(PreferenceActions::AllRules{});
}

void RulesPane::select(std::optional<RecordId> rule) {
  selection_ = std::move(rule);
  showSelection();
}

void RulesPane::addRule() {
  store_.send(PreferenceActions::AddRule{});
  // Only the latest add or remove picks the next selection; an earlier pending pick is dropped.
  selectionTimer_.cancel();
  selectionTimer_ = store_.environment().mainQueue.postAfter(
      kSelectionDelay, [this] { select(selectionAfterAdding(store_.state().rules)); });
}

// The rule's hotkey is cleared first: it is found through the rule.
void RulesPane::removeRule() {
  const auto removal = ruleRemoval(store_.state().rules, selection_);
  // Without a rule to remove, nothing is sent and the selection stays.
  if (!removal) return;
  links_.shortcuts.send(ShortcutsActions::UpdateCustomShortcut{removal->rule.id, std::nullopt});
  store_.send(PreferenceActions::RemoveRule{removal->rule});
  selectionTimer_.cancel();
  selectionTimer_ = store_.environment().mainQueue.postAfter(
      kSelectionDelay, [this, next = removal->next] { select(next); });
}

void RulesPane::showRows() {
  listOrHint_->setCurrentIndex(store_.state().rules.empty() ? 0 : 1);
  // A model reset drops the list view's selection, so the selection is set again whenever the rows
  // really changed.
  if (model_->setRows(ruleRows(store_.state()))) showSelection();
}

void RulesPane::showSelection() {
  const auto row = selection_ ? model_->rowOf(*selection_) : std::nullopt;
  // Setting or clearing the selection below raises selectionChanged; the flag makes
  // `listSelectionChanged` ignore it, so `selection_` is not rewritten.
  showingSelection_ = true;
  if (row) {
    const QModelIndex index = model_->index(*row);
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list_->scrollTo(index);
  } else {
    list_->selectionModel()->clear();
  }
  showingSelection_ = false;
  // Remove is enabled for any selected id, listed or not; `removeRule` checks the rule through
  // `ruleRemoval`.
  remove_->setEnabled(selection_.has_value());
  showDetail();
}

// The editor is made anew only when another rule is shown: it follows its
// rule's editor state from one rules response to the next.
void RulesPane::showDetail() {
  std::optional<RecordId> shown;
  // A selected rule that is not listed gets no editor, as if nothing were selected.
  if (selection_ && model_->rowOf(*selection_)) shown = selection_;
  if (shown == detailRule_) return;
  detailRule_ = shown;
  if (detail_) {
    detailArea_->removeWidget(detail_);
    // Deletion is deferred to the event loop rather than done at once.
    detail_->deleteLater();
    detail_ = nullptr;
  }
  if (!shown) return;
  detail_ = new RuleDetailView(store_, *shown, links_);
  // The editor is made without a parent; adding it to the stack makes the stack its parent.
  detailArea_->addWidget(detail_);
  detailArea_->setCurrentWidget(detail_);
}

void RulesPane::listSelectionChanged() {
  if (showingSelection_) return;
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) {
    select(std::nullopt);
    return;
  }
  // Single selection means at most one index, whose row maps straight to the model's rule.
  select(model_->rows()[static_cast<std::size_t>(selected.front().row())].rule);
}

}  // namespace tilora
