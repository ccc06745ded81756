// The virtual chip model.
#include "ChipModel.h"
