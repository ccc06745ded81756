// USB identity readout: the manufacturer, descriptor, serial and factory serial strings, the
// firmware and hardware versions.
#pragma once

#include "Conventions.h"
