// I2C transfers of up to 1024 bytes, and stopping a transfer.
#pragma once

#include "Conventions.h"
