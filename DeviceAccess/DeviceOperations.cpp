#include "DeviceOperations.h"

#include "Bridge.h"
