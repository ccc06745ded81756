#include "DacAdc.h"

#include "Bridge.h"
