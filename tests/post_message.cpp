// Posts messages to the panel's main window from outside, for checking the packaged panel:
//   post-message <window title> devicechange <wParam>...   WM_DEVICECHANGE, as the system's
//   post-message <window title> click <x> <y>               a left click at client coordinates
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char **argv)
{
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s <title> devicechange <wParam>... | click <x> <y>\n", argv[0]);
    return 2;
  }
  const std::string title = argv[1];
  const HWND window = FindWindowW(nullptr, std::wstring(title.begin(), title.end()).c_str());
  if (!window) {
    std::fprintf(stderr, "no window \"%s\"\n", argv[1]);
    return 1;
  }
  if (std::strcmp(argv[2], "click") == 0 && argc == 5) {
    const LPARAM at = MAKELPARAM(std::atoi(argv[3]), std::atoi(argv[4]));
    return PostMessageW(window, WM_MOUSEMOVE, 0, at) &&
                   PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at) &&
                   PostMessageW(window, WM_LBUTTONUP, 0, at)
               ? 0
               : 1;
  }
  for (int i = 3; i < argc; ++i)
    if (!PostMessageW(window, WM_DEVICECHANGE, std::strtoul(argv[i], nullptr, 0), 0))
      return 1;
  return 0;
}
