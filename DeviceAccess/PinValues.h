// Power-up values of the LED UART Tx, LED UART Rx, LED I2C, SSPND and USBCFG pins.
#pragma once

#include "Conventions.h"
