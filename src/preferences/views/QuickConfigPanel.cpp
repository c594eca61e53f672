/*
 * Builds the quick-config panel: a header with the application's icon, its name and an Exclude
 * box, a body that stacks the editing area and an excluded note, and Cancel and Save buttons.
 * Edits flow one way: each control writes into model_ or into the grid editor that model_ holds.
 * Most of them then call refresh(), which redraws the pickers, the instruction, the body page and
 * Save from the model. Cancel, like closing the window, hides the panel and calls intents_.closed.
 * Save hides it and passes model_.rule() to intents_.save. refresh() reads widgets from every
 * part, so it can only run once all of them are built.
 */
#include "preferences/views/QuickConfigPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "layout/RuleCells.h"
#include "platform/qt/ClosableWindow.h"
#include "platform/qt/IconCache.h"
#include "platform/qt/ScreenPixels.h"
#include "preferences/views/PaneStyle.h"
#include "preferences/views/RuleGridWidget.h"

namespace tilora {

namespace {

constexpr int kIconSide = 40;
constexpr QSize kSettingsSize{250, 190};
// The mode entries, in the index order that grid.mode() uses.
constexpr std::array kModes{"Fixed position", "Matrix arranged", "Auto fullscreen"};

QComboBox* picker(const char* name) {
  auto* box = new QComboBox;
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

QComboBox* countPicker(const char* name) {
  QComboBox* box = picker(name);
  // The entries are the counts 1 to kMaxSide, so index i stands for count i+1. refresh and
  // pickerChanged pass the index, not the count, to and from the grid.
  for (int count = 1; count <= RuleGridEditor::kMaxSide; ++count)
    box->addItem(QString::number(count));
  return box;
}

}  // namespace

QuickConfigPanel::QuickConfigPanel(QuickConfigModel model, Rect frame, Intents intents,
                                   IconCache& icons)
    : model_(std::move(model)),
      intents_(std::move(intents)),
      window_(new ClosableWindow([this] { cancel(); })) {
  window_->setObjectName(QStringLiteral("quickConfig"));
  window_->setWindowTitle(QStringLiteral("Tilora quick setting"));
  window_->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
  window_->setAttribute(Qt::WA_ShowWithoutActivating);
  window_->setAttribute(Qt::WA_QuitOnClose, false);
  window_->setGeometry(ScreenPixels::toLogical(frame));

  body_ = new QStackedWidget;
  auto* excluded = new QLabel(QStringLiteral("Tilora will not layout window automaticly"));
  excluded->setObjectName(QStringLiteral("excludedNote"));
  excluded->setAlignment(Qt::AlignCenter);
  // Page 0 is the editing area and page 1 the excluded note; refresh picks one by
  // model_.exclude().
  body_->addWidget(editingArea());
  body_->addWidget(excluded);

  auto* column = new QVBoxLayout(window_);
  column->addWidget(header(icons));
  column->addWidget(body_, 1);
  column->addWidget(buttons());
  // Runs last, after every widget it touches exists.
  refresh();
}

QuickConfigPanel::~QuickConfigPanel() {
  // A null window_ means the window is already gone, and there is nothing to hide or delete.
  if (!window_) return;
  window_->forget();
  window_->hide();
  window_->deleteLater();
}

QuickConfigView::Factory QuickConfigPanel::factory(IconCache& icons) {
  // icons is captured by reference, so the cache must outlive this factory and every panel it
  // makes.
  return [&icons](QuickConfigModel model, Rect frame, Intents intents) {
    return std::make_unique<QuickConfigPanel>(std::move(model), frame, std::move(intents), icons);
  };
}

void QuickConfigPanel::show() {
  window_->show();
  // The panel is raised but not activated, so the focus stays where it was.
  window_->raise();
}

QWidget& QuickConfigPanel::window() {
  return *window_;
}

QWidget* QuickConfigPanel::header(IconCache& icons) {
  auto* header = new QWidget;
  auto* row = new QHBoxLayout(header);
  row->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel;
  icon->setPixmap(icons.appIcon(model_.app().bundleID, kIconSide));
  icon->setFixedSize(kIconSide, kIconSide);
  auto* name = new QLabel(QString::fromStdString(model_.app().name));
  name->setObjectName(QStringLiteral("appName"));
  exclude_ = new QCheckBox(QStringLiteral("Exclude"));
  exclude_->setObjectName(QStringLiteral("exclude"));
  // Toggling Exclude swaps the body between the editing area and the note through refresh.
  QObject::connect(exclude_, &QCheckBox::toggled, exclude_, [this](bool on) {
    model_.setExclude(on);
    refresh();
  });
  row->addWidget(icon);
  row->addWidget(name);
  row->addStretch(1);
  row->addWidget(exclude_);
  return header;
}

QWidget* QuickConfigPanel::editingArea() {
  auto* area = new QWidget;
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(settingsColumn(), 0, Qt::AlignTop);
  grid_ = new RuleGridWidget(model_.grid());
  // Grid edits change no picker directly; refresh brings the pickers, instruction and Save in line
  // with the grid.
  grid_->onEdited([this] { refresh(); });
  grid_->setObjectName(QStringLiteral("grid"));
  row->addWidget(grid_, 1);
  return area;
}

// The Monitor picker is left out: Save stores no monitor.
QWidget* QuickConfigPanel::settingsColumn() {
  auto* settings = new QWidget;
  settings->setFixedSize(kSettingsSize);
  auto* column = new QVBoxLayout(settings);
  column->setContentsMargins(0, 0, 0, 0);
  instruction_ = new QLabel;
  instruction_->setObjectName(QStringLiteral("instruction"));
  instruction_->setFont(PaneStyle::captionFont(instruction_->font()));
  instruction_->setPalette(PaneStyle::withText(instruction_->palette(), PaneStyle::kProblemRed));
  column->addWidget(instruction_);

  form_ = new QFormLayout;
  mode_ = picker("mode");
  for (const char* mode : kModes) mode_->addItem(QString::fromLatin1(mode));
  column_ = countPicker("column");
  row_ = countPicker("row");
  form_->addRow(QStringLiteral("Mode:"), mode_);
  form_->addRow(QStringLiteral("Column:"), column_);
  form_->addRow(QStringLiteral("Row:"), row_);
  column->addLayout(form_);

  mainWindowOnly_ = new QCheckBox(QStringLiteral("Main Window Only"));
  mainWindowOnly_->setObjectName(QStringLiteral("mainWindowOnly"));
  column->addWidget(mainWindowOnly_);
  column->addStretch(1);

  // activated fires only when the user chooses an entry, not on setCurrentIndex, so refresh's own
  // updates never reach pickerChanged.
  for (QComboBox* box : {mode_, column_, row_}) {
    QObject::connect(box, &QComboBox::activated, box, [this] { pickerChanged(); });
  }
  QObject::connect(mainWindowOnly_, &QCheckBox::toggled, mainWindowOnly_,
                   [this](bool on) { model_.setMainWindowOnly(on); });
  return settings;
}

QWidget* QuickConfigPanel::buttons() {
  auto* buttons = new QWidget;
  auto* row = new QHBoxLayout(buttons);
  row->setContentsMargins(0, 0, 0, 0);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"));
  cancel->setObjectName(QStringLiteral("cancel"));
  save_ = new QPushButton(QStringLiteral("Save"));
  save_->setObjectName(QStringLiteral("save"));
  row->addStretch(1);
  row->addWidget(cancel);
  row->addWidget(save_);
  QObject::connect(cancel, &QPushButton::clicked, cancel, [this] { this->cancel(); });
  QObject::connect(save_, &QPushButton::clicked, save_, [this] { save(); });
  return buttons;
}

void QuickConfigPanel::refresh() {
  const RuleGridEditor& grid = model_.grid();
  // The blockers keep the index changes below from emitting to any listener of the pickers while
  // the model is drawn.
  const QSignalBlocker blockMode(mode_), blockColumn(column_), blockRow(row_);
  mode_->setCurrentIndex(grid.mode());
  column_->setCurrentIndex(grid.column());
  row_->setCurrentIndex(grid.row());
  // Auto fullscreen needs no column or row count, so those two form rows are hidden and the mode
  // row stays.
  const bool sized = grid.mode() != kAutoFullscreenMode;
  form_->setRowVisible(column_, sized);
  form_->setRowVisible(row_, sized);
  instruction_->setText(QString::fromStdString(grid.instruction()));
  body_->setCurrentIndex(model_.exclude() ? 1 : 0);
  // Save stays disabled while the model cannot save, and save() checks canSave again before
  // acting.
  save_->setEnabled(model_.canSave());
  grid_->update();
}

// The user chose an entry: the grid editor learns only what changed.
void QuickConfigPanel::pickerChanged() {
  RuleGridEditor& grid = model_.grid();
  // Only a picker whose index differs from the grid is passed on. For example, with column index 2
  // in the grid, choosing "5" in Column calls chooseColumn(4), and mode and row are left alone.
  if (mode_->currentIndex() != grid.mode()) grid.chooseMode(mode_->currentIndex());
  if (column_->currentIndex() != grid.column()) grid.chooseColumn(column_->currentIndex());
  if (row_->currentIndex() != grid.row()) grid.chooseRow(row_->currentIndex());
  refresh();
}

void QuickConfigPanel::cancel() {
  // Hidden before the callback, since the owner may drop this panel from inside it.
  window_->hide();
  if (auto closed = intents_.closed) closed();
}

void QuickConfigPanel::save() {
  if (!model_.canSave()) return;
  window_->hide();
  // The callback is copied to a local before the call, as in cancel().
  if (auto save = intents_.save) save(model_.rule());
}

}  // namespace tilora
