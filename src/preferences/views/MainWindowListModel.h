#pragma once

#include <QAbstractListModel>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/IconCache.h"
#include "preferences/AppLists.h"

namespace tilora {

// The Main window pane's rows for a list view: a check box ticked for a
// main-only application, its icon and name, and "Excluded" after the name of
// an excluded one. Ticking or unticking a box tells `toggled`; the rows change
// only through `setRows`. Main thread only.
class MainWindowListModel : public QAbstractListModel {
 public:
  static constexpr int kIconSide = 32;

  MainWindowListModel(IconCache& icons, std::function<void(const std::string& bundleID)> toggled,
                      QObject* parent = nullptr)
      : QAbstractListModel(parent), icons_(icons), toggled_(std::move(toggled)) {}

  void setRows(std::vector<MainWindowRow> rows);
  const std::vector<MainWindowRow>& rows() const { return rows_; }
  // The first row of the application; none when it is not listed.
  std::optional<int> rowOf(const std::string& bundleID) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  IconCache& icons_;
  std::function<void(const std::string& bundleID)> toggled_;
  std::vector<MainWindowRow> rows_;
};

}  // namespace tilora
