// The virtual chip: all of its state in one object, no Qt, no globals.
#pragma once

#include "SimCodes.h"

#include <cstring>

namespace sim {

class ChipModel {
public:
  // Answers the call of the named bridge function.
  int32_t Call(const char *name)
  {
    if (std::strcmp(name, "DllInit") == 0) {
      initialised_ = true;
      return Ok;
    }
    return initialised_ ? ErrNotSupported : ErrNotInitialised;
  }

private:
  bool initialised_ = false;
};

} // namespace sim
