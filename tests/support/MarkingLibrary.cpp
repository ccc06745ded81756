// A library whose constructor creates the file BRIDGE_CONSTRUCTOR_MARKER names: proof that it
// was loaded and ran.
#include <cstdio>
#include <cstdlib>

namespace {

__attribute__((constructor)) void LeaveMarker()
{
  if (const char *marker = std::getenv("BRIDGE_CONSTRUCTOR_MARKER"))
    if (FILE *file = std::fopen(marker, "w"))
      std::fclose(file);
}

} // namespace
