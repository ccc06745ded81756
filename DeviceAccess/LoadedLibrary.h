// The system's dynamic loader behind the bridge binding: one source per platform
// (LoadedLibraryPosix.cpp, LoadedLibraryWindows.cpp), chosen when the panel is built.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// A library the system's loader holds: its handle, and on Linux its link map.
struct LoadedLibrary {
  void *handle = nullptr;
  void *object = nullptr;
};

// Loads exactly that file, an absolute path; or a plain name from the places the platform's
// loader searches (LoaderPlacesText). Every import of the library is resolved now. On failure
// answers false and the system's reason. On Linux the file is opened and checked to be a
// regular file first, and the loader maps it through that descriptor (/proc/self/fd/N, so
// /proc must be mounted): whatever is put under the name meanwhile is never loaded.
bool OpenLibrary(const QString &file, LoadedLibrary &library, QString &reason);

#ifndef _WIN32
// For tests: called with the path between the check of the opened file and its load.
extern void (*LibraryCheckedHook)(const char *path);
#endif

// The address of a function the library itself defines under that name, or null: a name that
// only a library it depends on provides, or forwards to, does not count. A 32-bit Windows
// library may decorate the names of its stdcall functions with their parameter bytes
// (StackBytes).
void *LibraryFunction(const LoadedLibrary &library, const char *name, int parameterBytes);

void CloseLibrary(const LoadedLibrary &library);

// Beside the executable's folder: the folder, relative to it, where the installed panel keeps
// its libraries, or empty where the platform has none.
QString InstalledLibraryFolder();

// How the loader searches for a plain name, for a message; empty where it is not searched for.
QString LoaderPlacesText();

namespace detail {
template <typename F> struct StackBytes;
template <typename... Parameters> struct StackBytes<void(Parameters...)> {
  // Each parameter of a stdcall function takes a whole number of 4-byte stack slots.
  static_assert(((std::is_integral_v<Parameters> || std::is_pointer_v<Parameters>)&&...),
                "a by-value parameter other than an integer or a pointer has other stack rules");
  static constexpr int value = (0 + ... + int((sizeof(Parameters) + 3) / 4 * 4));
};
} // namespace detail

// The stack bytes of a parameter list as the list writes it, "(int32_t vid, int32_t pid)".
#define BRIDGE_STACK_BYTES(params) (detail::StackBytes<void params>::value)

static_assert(BRIDGE_STACK_BYTES((void)) == 0);
static_assert(BRIDGE_STACK_BYTES((int32_t a, uint8_t b)) == 8);
static_assert(BRIDGE_STACK_BYTES((uint8_t * buffer, int32_t count)) == int(sizeof(void *)) + 4);
