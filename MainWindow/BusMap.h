// The bus scan's map as i2cdetect draws it: a row per 16 addresses, a column per last hex
// digit.
#pragma once

#include "I2cTransfers.h"

class QTableWidget;

// Labels the map's fixed row with the last digits and its fixed column with the first.
void SetupBusMap(QTableWidget *map);

// "--" where nobody acknowledged, the address where a slave did, "XX" where the probe
// failed otherwise, nothing where it was not probed.
void ShowBusMap(QTableWidget *map, const I2C_Bus_Map &probes);
// The same for one address.
void ShowProbe(QTableWidget *map, int address, I2C_Probe probe);
