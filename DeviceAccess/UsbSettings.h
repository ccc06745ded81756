// USB settings and presence: VID/PID, power source, remote wake-up, current requirement,
// serial-number enumeration, connection status and device count.
#pragma once

#include "Conventions.h"
