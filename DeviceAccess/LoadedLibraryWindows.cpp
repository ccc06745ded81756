#include "LoadedLibrary.h"

#include <QDir>

#include <windows.h>

namespace {

QString SystemText(DWORD error)
{
  wchar_t *text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
  QString message = length ? QString::fromWCharArray(text, int(length)).trimmed()
                           : QStringLiteral("system error %1").arg(error);
  LocalFree(text);
  return message;
}

// Whether an address lies in the library's own image: GetProcAddress follows a forwarded
// export into the library it forwards to, and that function is not this library's.
bool InImage(HMODULE module, const void *address)
{
  const auto base = reinterpret_cast<const unsigned char *>(module);
  const auto dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
  const auto nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
  const auto at = static_cast<const unsigned char *>(address);
  return at >= base && at < base + nt->OptionalHeader.SizeOfImage;
}

void *Own(HMODULE module, const char *name)
{
  void *address = reinterpret_cast<void *>(GetProcAddress(module, name));
  return address && InImage(module, address) ? address : nullptr;
}

} // namespace

bool OpenLibrary(const QString &file, LoadedLibrary &library, QString &reason)
{
  // Its own imports from its own folder and System32 only: never the working directory or
  // PATH, where another DLL of the same name may sit.
  const std::wstring path = QDir::toNativeSeparators(file).toStdWString();
  const HMODULE module = LoadLibraryExW(
      path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!module) {
    reason = SystemText(GetLastError());
    return false;
  }
  library = {module, nullptr};
  return true;
}

void *LibraryFunction(const LoadedLibrary &library, const char *name, int parameterBytes)
{
  const auto module = static_cast<HMODULE>(library.handle);
  if (void *plain = Own(module, name))
    return plain;
  // A stdcall function as MSVC exports it, then as MinGW does.
  const QByteArray suffix = '@' + QByteArray::number(parameterBytes);
  if (void *msvc = Own(module, ('_' + QByteArray(name) + suffix).constData()))
    return msvc;
  return Own(module, (QByteArray(name) + suffix).constData());
}

void CloseLibrary(const LoadedLibrary &library)
{
  FreeLibrary(static_cast<HMODULE>(library.handle));
}

QString InstalledLibraryFolder()
{
  return QString();
}

QString LoaderPlacesText()
{
  return QString();
}
