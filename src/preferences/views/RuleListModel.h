#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "preferences/RulesList.h"

namespace tilora {

// The Rules pane's rows for a list view: each rule's description beside the
// symbol of its mode, faded when the rule has no cell. Main thread only.
class RuleListModel : public QAbstractListModel {
 public:
  explicit RuleListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

  // Shows `rows`; false, and nothing is redrawn, when they are the rows shown.
  bool setRows(std::vector<RuleRow> rows);
  const std::vector<RuleRow>& rows() const { return rows_; }
  // The row of `rule`; none when it is not listed.
  std::optional<int> rowOf(const RecordId& rule) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  QIcon icon(std::string_view symbol) const;

  std::vector<RuleRow> rows_;
  // One icon per symbol, made when first drawn.
  mutable std::map<std::string_view, QIcon> icons_;
};

}  // namespace tilora
