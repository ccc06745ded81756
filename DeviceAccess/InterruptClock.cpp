#include "InterruptClock.h"

#include "Bridge.h"
