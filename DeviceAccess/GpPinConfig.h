// GP pin configuration (designations, directions, output values) and single pin directions.
#pragma once

#include "Conventions.h"
