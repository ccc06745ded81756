// Device operations: reset, ADC readings, interrupt state, single GPIO pins.
#pragma once

#include "Conventions.h"
