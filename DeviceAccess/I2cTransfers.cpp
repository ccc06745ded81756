#include "I2cTransfers.h"

#include "Bridge.h"
