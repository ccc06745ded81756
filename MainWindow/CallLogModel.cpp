#include "CallLogModel.h"

#include "CallLog.h"

int CallLogModel::rowCount(const QModelIndex &parent) const
{
  return parent.isValid() ? 0 : shown;
}

int CallLogModel::columnCount(const QModelIndex &parent) const
{
  return parent.isValid() ? 0 : int(CallLogHeader().size());
}

QVariant CallLogModel::data(const QModelIndex &index, int role) const
{
  if (role == Qt::TextAlignmentRole && index.column() == 0)
    return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
    return QVariant();
  if (cachedRow != index.row() || cachedTotal != total) {
    cached = CallLogLine(index.row());
    cachedRow = index.row();
    cachedTotal = total;
  }
  return index.column() < cached.size() ? cached[index.column()] : QString();
}

QVariant CallLogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
  if (role != Qt::DisplayRole)
    return QVariant();
  if (orientation == Qt::Vertical)
    return section + 1;
  return CallLogHeader().value(section);
}

void CallLogModel::Refresh()
{
  const int count = int(CallLogCount());
  const uint64_t now = CallLogTotal();
  const uint64_t added = now - total;
  // Lines the log dropped from its start since the last look; all of them after a clear.
  const int64_t dropped = int64_t(added) - (count - shown);
  if (dropped < 0 || dropped > shown) {
    beginResetModel();
    shown = count;
    total = now;
    endResetModel();
    return;
  }
  if (dropped > 0) {
    beginRemoveRows({}, 0, int(dropped) - 1);
    shown -= int(dropped);
    endRemoveRows();
  }
  total = now;
  if (count > shown) {
    beginInsertRows({}, shown, count - 1);
    shown = count;
    endInsertRows();
  }
  // The answers of the last click may have changed (a scan shows its own at its end).
  if (shown > 0)
    emit dataChanged(index(0, 0), index(shown - 1, columnCount() - 1), {Qt::DisplayRole});
}
