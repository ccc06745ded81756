/*
 * Fills the i2cdetect-style table. Row 0 and column 0 hold SetupBusMap's labels, and address a
 * goes to row a/16+1, column a%16+1: 0x3c lands in row 4, column 13. A cell is made on its first
 * probe and reused after that.
 */
#include "BusMap.h"

#include "I2cGrids.h"

#include <QTableWidget>

namespace {

constexpr int MapColumns = 16;

QString MapText(I2C_Probe probe, int address)
{
  switch (probe) {
  case I2C_Probe::Acknowledged:
    return QStringLiteral("%1").arg(address, 2, 16, QLatin1Char('0'));
  case I2C_Probe::NoAcknowledge:
    return QStringLiteral("--");
  case I2C_Probe::Failed:
    return QStringLiteral("XX");
  // A probe that was not made gives an empty text, which also clears the cell's earlier result.
  case I2C_Probe::NotProbed:
    break;
  }
  return QString();
}

} // namespace

void SetupBusMap(QTableWidget *map)
{
  map->setColumnWidth(0, 26);
  map->setTextElideMode(Qt::ElideNone);
  const auto label = [map](int row, int column, const QString &text) {
    QTableWidgetItem *cell = FixedCell(map, row, column);
    cell->setText(text);
    cell->setTextAlignment(Qt::AlignCenter);
  };
  label(0, 0, QString());
  for (int column = 1; column <= MapColumns; ++column)
    label(0, column, QString::number(column - 1, 16));
  // Each row is labelled with its first address, so row 3 reads "20".
  for (int row = 1; row < map->rowCount(); ++row)
    label(row, 0, QStringLiteral("%1").arg((row - 1) * MapColumns, 2, 16, QLatin1Char('0')));
}

void ShowBusMap(QTableWidget *map, const I2C_Bus_Map &probes)
{
  for (int address = 0; address < I2C_Address_Count; ++address)
    ShowProbe(map, address, probes[address]);
}

void ShowProbe(QTableWidget *map, int address, I2C_Probe probe)
{
  const int row = address / MapColumns + 1, column = address % MapColumns + 1;
  QTableWidgetItem *cell = map->item(row, column);
  if (!cell) {
    cell = new QTableWidgetItem;
    cell->setTextAlignment(Qt::AlignCenter);
    map->setItem(row, column, cell);
  }
  cell->setText(MapText(probe, address));
}
