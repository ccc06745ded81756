#include "GpPinConfig.h"

#include "Bridge.h"
