#include "PinValues.h"

#include "Bridge.h"
