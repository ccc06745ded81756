// The call log's lines for a view, read from the log as they are shown.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <cstdint>

class CallLogModel : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  // Takes in the lines recorded since, drops those the log has dropped, and shows the
  // answers as they stand now.
  void Refresh();

private:
  int shown = 0;
  uint64_t total = 0;
  // The line formatted last: a view asks for its columns one by one.
  mutable int cachedRow = -1;
  mutable uint64_t cachedTotal = 0;
  mutable QStringList cached;
};
