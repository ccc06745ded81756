// I2C Operations tab: writing and reading up to 1024 bytes, stopping a transfer.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupI2cOperationsTab() {}
