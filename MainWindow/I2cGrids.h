// The I2C tab's receive and send grids: cells made on first use, Tab over the send grid's
// data cells, paste into the send grid, copy from the receive grid.
#pragma once

#include <QString>

class QTableWidget;
class QTableWidgetItem;

// A cell of the grid's fixed row or column, made on first use: button face, neither
// selectable nor editable.
QTableWidgetItem *FixedCell(QTableWidget *grid, int row, int column);

// The cell's text; empty where the cell has no item yet.
QString CellText(const QTableWidget *grid, int row, int column);

// Cells in column 0 of the send grid get their items when the tab is first shown, the
// receive grid's data cells only when they hold a byte. Tab leaves the receive grid as any
// control; the send grid takes it for its data cells (DataCellTabbing). Ctrl+V on the send
// grid pastes a list of bytes, Ctrl+C on the receive grid copies the selected bytes.
void SetupI2cGrids(QTableWidget *receive, QTableWidget *send);
