/*
 * A flat list model over MainWindowRow values. `data` gives each row's name, with Excluded
 * appended, its icon from the cache and its check state. `setData` only reports the toggle through
 * `toggled_`; the rows change when the owner calls `setRows` with new ones.
 */
#include "preferences/views/MainWindowListModel.h"

#include <algorithm>

namespace tilora {

void MainWindowListModel::setRows(std::vector<MainWindowRow> rows) {
  // Equal rows skip the reset, which would otherwise drop the view's current index and scroll
  // position.
  if (rows == rows_) return;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

std::optional<int> MainWindowListModel::rowOf(const std::string& bundleID) const {
  const auto found =
      std::ranges::find(rows_, bundleID, [](const MainWindowRow& row) { return row.app.bundleID; });
  if (found == rows_.end()) return std::nullopt;
  return static_cast<int>(found - rows_.begin());
}

int MainWindowListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant MainWindowListModel::data(const QModelIndex& index, int role) const {
  // Invalid or out-of-range rows give an empty variant.
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const MainWindowRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole: {
      const QString name = QString::fromStdString(row.app.name);
      // Four spaces separate the name from the Excluded mark.
      return row.excluded ? name + QStringLiteral("    Excluded") : name;
    }
    case Qt::DecorationRole:
      return icons_.appIcon(row.app.bundleID, kIconSide);
    case Qt::CheckStateRole:
      return row.mainOnly ? Qt::Checked : Qt::Unchecked;
    default:
      return {};
  }
}

// The row stays as it is until the store answers with the ruled apps.
bool MainWindowListModel::setData(const QModelIndex& index, const QVariant&, int role) {
  // The new value is ignored: `toggled_` flips the flag, and the row changes only when new rows
  // arrive through setRows.
  if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= rowCount()) return false;
  toggled_(rows_[static_cast<std::size_t>(index.row())].app.bundleID);
  return true;
}

Qt::ItemFlags MainWindowListModel::flags(const QModelIndex& index) const {
  // Adds checkability to the base flags so the view draws a check box for each row.
  return QAbstractListModel::flags(index) | Qt::ItemIsUserCheckable;
}

}  // namespace tilora
