/*
 * Holds the Rules pane's rows for a Qt list view and serves each row's text, icon and faded
 * colour. Rows are replaced whole through `setRows`, and icons are made once per symbol and kept.
 */
#include "preferences/views/RuleListModel.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

#include "preferences/views/PaneStyle.h"
#include "preferences/views/SymbolIcon.h"

namespace tilora {

namespace {

constexpr qreal kFadedOpacity = 0.5;

}  // namespace

bool RuleListModel::setRows(std::vector<RuleRow> rows) {
  // Equal rows skip the reset, so views keep their selection and nothing is redrawn.
  if (rows == rows_) return false;
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
  return true;
}

std::optional<int> RuleListModel::rowOf(const RecordId& rule) const {
  const auto found = std::ranges::find(rows_, rule, &RuleRow::rule);
  if (found == rows_.end()) return std::nullopt;
  return static_cast<int>(found - rows_.begin());
}

int RuleListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant RuleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const RuleRow& row = rows_[static_cast<std::size_t>(index.row())];
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(row.description);
    case Qt::DecorationRole:
      return icon(row.symbol);
    case Qt::ForegroundRole: {
      // A faded row gets the palette's text colour at half opacity; other rows use the view's
      // default.
      if (!row.faded) return {};
      QColor colour = QApplication::palette().color(QPalette::Text);
      colour.setAlphaF(kFadedOpacity);
      return colour;
    }
    default:
      return {};
  }
}

QIcon RuleListModel::icon(std::string_view symbol) const {
  // The cache is mutable because `data` is const; each symbol's icon is drawn on its first use.
  auto found = icons_.find(symbol);
  if (found == icons_.end()) {
    found = icons_.emplace(symbol, symbolIcon(symbol, PaneStyle::kTitleBlue)).first;
  }
  return found->second;
}

}  // namespace tilora
