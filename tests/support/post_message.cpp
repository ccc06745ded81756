// Posts messages to the panel's main window from outside, for checking the packaged panel.
//   post-message <window title> devicechange <wParam>...
//   post-message <window title> click <x> <y>        (a left click at client coordinates)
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
  // Windows posts no WM_DEVICECHANGE whose wParam has 0x8000 set (its lParam is a pointer
  // then): those are sent, as the system itself sends them all.
  for (int i = 3; i < argc; ++i) {
    const WPARAM wParam = std::strtoul(argv[i], nullptr, 0);
    DWORD_PTR answer = 0;
    if (!PostMessageW(window, WM_DEVICECHANGE, wParam, 0) &&
        !SendMessageTimeoutW(window, WM_DEVICECHANGE, wParam, 0, SMTO_ABORTIFHUNG, 5000, &answer))
      return 1;
  }
  return 0;
}
