// Posts WM_DEVICECHANGE with the given wParam to the panel's main window, as the system
// would send it: for checking the packaged panel from outside.
//   post-device-change <window title> <wParam>...
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv)
{
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <window title> <wParam>...\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const HWND window = FindWindowW(nullptr, std::wstring(title.begin(), title.end()).c_str());
  if (!window) {
    std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
    return 1;
  }
  for (int i = 2; i < argc; ++i)
    if (!PostMessageW(window, WM_DEVICECHANGE, std::strtoul(argv[i], nullptr, 0), 0))
      return 1;
  return 0;
}
