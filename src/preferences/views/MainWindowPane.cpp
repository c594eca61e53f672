/*
 * A pane showing the model's rows in a list. The rows are built by `mainWindowRows` from the
 * store's state and the search query, and they are rebuilt on each query change. They are also
 * rebuilt when the store reports new applications or ruled apps. Showing the pane asks the store
 * for both lists. The add button runs the chooser, whose path goes to `addEntryAt`; that sends the
 * store the actions from `mainWindowAdditions` and keeps the added application's row selected
 * through later refreshes, until the user presses a row.
 */
#include "preferences/views/MainWindowPane.h"

#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>
#include <variant>

#include "preferences/AppLists.h"
#include "preferences/views/MainWindowListModel.h"
#include "preferences/views/PaneHeader.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/SearchTextField.h"

namespace tilora {

namespace {

constexpr QSize kSearchSize{200, 20};

// Whether the action can change the applications or their flags.
bool changesRows(const PreferenceAction& action) {
  // Other actions leave the rows as they are, so unrelated store changes do not rebuild the list.
  return std::holds_alternative<PreferenceActions::AppsResponse>(action) ||
         std::holds_alternative<PreferenceActions::RuledAppsResponse>(action);
}

}  // namespace

MainWindowPane::MainWindowPane(PreferenceStore& store, PreferenceLinks& links,
                               DesktopEntryChooser chooseEntry, QWidget* parent)
    : QWidget(parent),
      store_(store),
      catalogue_(*links.catalogue),
      chooseEntry_(std::move(chooseEntry)),
      icons_([this](const std::string& bundleID, int side) {
        return catalogue_.appIcon(bundleID, side);
      }),
      search_(new SearchTextField(QStringLiteral("Search..."))),
      model_(new MainWindowListModel(
          icons_,
          [this](const std::string& bundleID) {
            store_.send(PreferenceActions::ToggleMainOnly{bundleID});
          },
          this)),
      list_(new QListView) {
  search_->setObjectName(QStringLiteral("search"));
  search_->setFixedSize(kSearchSize);
  search_->onQueryChanged([this](const QString&) { showRows(); });
  QVBoxLayout* body = PaneHeader::buildForList(
      this, QStringLiteral("Apply to main window only"),
      QStringLiteral("Selected applications will automatically layout the main window only."),
      search_);

  list_->setObjectName(QStringLiteral("mainWindowList"));
  list_->setModel(model_);
  // Stops a text editor from opening on a row.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setUniformItemSizes(true);
  list_->setIconSize(QSize(MainWindowListModel::kIconSide, MainWindowListModel::kIconSide));
  // Any press on the list stops the added application from being reselected on later refreshes.
  QObject::connect(list_, &QListView::pressed, this, [this] { revealed_.reset(); });
  body->addWidget(list_, 1);

  auto* add = PaneStyle::linkButton(QStringLiteral("Add app from file system"), "plus.circle",
                                    palette().color(QPalette::ButtonText));
  add->setObjectName(QStringLiteral("addFromFile"));
  QObject::connect(add, &QPushButton::clicked, this, [this] {
    // The chooser starts from the catalogue's application folders and hands the chosen path to
    // `addEntryAt`.
    chooseEntry_(this, catalogue_.applicationFolders(),
                 [this](const std::string& path) { addEntryAt(path); });
  });
  body->addWidget(add, 0, Qt::AlignLeft);

  // Cancelled in the destructor, since the callback captures `this`.
  observation_ = store_.observe([this](const PreferenceAction& action, const PreferenceState&) {
    if (changesRows(action)) showRows();
  });
}

MainWindowPane::~MainWindowPane() {
  observation_.cancel();
}

void MainWindowPane::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Shows the state on hand at once, then asks for fresh lists; their responses refresh the rows
  // through the observation.
  showRows();
  store_.send(PreferenceActions::AllApps{});
  store_.send(PreferenceActions::AllRuledApp{});
}

void MainWindowPane::addEntryAt(const std::string& path) {
  // A path the catalogue cannot match to an application adds nothing.
  const auto app = catalogue_.appInfoAtPath(path);
  if (!app) return;
  // Set before sending, so the refreshes the actions cause select the new row.
  revealed_ = app->bundleID;
  for (PreferenceAction& action : mainWindowAdditions(store_.state(), app->bundleID)) {
    store_.send(std::move(action));
  }
  // Reveals now in case the application was already listed.
  reveal();
}

void MainWindowPane::showRows() {
  // `setRows` skips equal rows, so a refresh with nothing new keeps the selection.
  model_->setRows(mainWindowRows(store_.state(), search_->query().toStdString()));
  reveal();
}

void MainWindowPane::reveal() {
  if (!revealed_) return;
  const auto row = model_->rowOf(*revealed_);
  // An application that the search filters out stays remembered and is revealed once it is listed
  // again.
  if (!row) return;
  const QModelIndex index = model_->index(*row);
  list_->setCurrentIndex(index);
  list_->scrollTo(index);
}

}  // namespace tilora
