#include "UsbIdentity.h"

#include "Bridge.h"
