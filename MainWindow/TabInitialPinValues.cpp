// Initial Pin Val. tab: power-up values of the LED and status pins.
#include "Unit1.h"

#include "DeviceAccess.h"
#include "ui_Unit1.h"

void TForm1::SetupInitialPinValuesTab() {}
