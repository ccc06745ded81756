// Interrupt pin mode and the clock output's divider and duty cycle.
#pragma once

#include "Conventions.h"
