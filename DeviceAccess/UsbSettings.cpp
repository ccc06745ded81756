#include "UsbSettings.h"

#include "Bridge.h"
