// DAC and ADC voltage references and the DAC value.
#pragma once

#include "Conventions.h"
