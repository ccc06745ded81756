/*
 * Tests how BindBridge and its helpers load a bridge library into the global Bridge table. Every
 * bound function must come from the exact file named. Any failure must leave DllInit null and
 * return a message that names the file and the loader's reason. Before each bind a test resets
 * Bridge to an empty BridgeTable, so nothing from an earlier bind can make a check pass. The cases
 * cover missing, unloadable, incomplete and wrong-width libraries, decoy copies in subfolders,
 * where a bare name is looked for, and, outside Windows, files that are replaced, swapped in or
 * not regular, and a missing /proc.
 */
#include "Bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include "LoadedLibrary.h"
#include "MappedFile.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The file that holds a bound function.
QString FileOf(void *function)
{
#ifdef _WIN32
  // GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS finds the module whose image holds the code address,
  // and UNCHANGED_REFCOUNT means the lookup does not keep the library loaded. An empty string
  // means no module holds the address.
  HMODULE module = nullptr;
  wchar_t name[MAX_PATH];
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                              GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          static_cast<const wchar_t *>(function), &module) ||
      !GetModuleFileNameW(module, name, MAX_PATH))
    return QString();
  // Windows gives backslashes, so they are converted before the path is compared with Qt paths.
  return QDir::fromNativeSeparators(QString::fromWCharArray(name));
#else
  // Outside Windows, MappedFileAt gives the path of the mapped file that holds the address.
  return MappedFileAt(function).path;
#endif
}

// As the loader names a file: under wine a path from the root gets its drive.
QString Absolute(const char *path)
{
  // absoluteFilePath turns a build path that may be relative into the absolute form, so it
  // compares equal with what FileOf reports.
  return QFileInfo(QString::fromUtf8(path)).absoluteFilePath();
}

// What the system's loader says when a library imports what no library provides.
QString UnresolvedReason()
{
#ifdef _WIN32
  // The library imports from a DLL that is nowhere; the system's own text for that.
  wchar_t text[512];
  // FORMAT_MESSAGE_FROM_SYSTEM gives the system's own text for ERROR_MOD_NOT_FOUND. The line break
  // at its end is trimmed so that contains() can find the text inside the bind message.
  const DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, ERROR_MOD_NOT_FOUND, 0, text, 512, nullptr);
  return QString::fromWCharArray(text, int(length)).trimmed();
#else
  // Outside Windows, the expected text is the loader's report for the one symbol the test library
  // leaves undefined.
  return QStringLiteral("undefined symbol: NoLibraryDefinesThis");
#endif
}

} // namespace

TEST(Binding, BindsEveryFunctionOfAWholeLibrary)
{
  const char *libraries[] = {
      SIM_LIBRARY,
#ifdef _WIN32
      // Every function only under a 32-bit stdcall name, "_Name@N" or "Name@N".
      DECORATED_LIBRARY,
#endif
  };
  for (const char *library : libraries) {
    SCOPED_TRACE(library);
    // Bridge is global, so it is cleared first; a pointer left over from an earlier bind would
    // then fail the file check instead of passing.
    Bridge = BridgeTable{};
    ASSERT_EQ(BindBridge(QString::fromUtf8(library)), QString());
// BRIDGE_FUNCTIONS expands this once per table member, so every function is checked against the
// library's absolute path, and a failure is labelled with #name.
#define EXPECT_BOUND(name, params, args)                                                           \
  EXPECT_EQ(FileOf(reinterpret_cast<void *>(Bridge.name)), Absolute(library)) << #name;
    BRIDGE_FUNCTIONS(EXPECT_BOUND)
#undef EXPECT_BOUND
    EXPECT_EQ(Bridge.DllInit(), 0);
  }
}

TEST(Binding, MissingFunctionIsNamedAndTableUntouched)
{
  Bridge = BridgeTable{};
  const QString message = BindBridge(QStringLiteral(BROKEN_LIBRARY));
  // The message quotes the missing function and names the file. DllInit staying null shows that a
  // partial bind leaves no usable pointers.
  EXPECT_TRUE(message.contains(QStringLiteral("\"GetHardwareVersion\""))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral(BROKEN_LIBRARY))) << message.toStdString();
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, MissingFileIsNamedWithTheLoadersReason)
{
  Bridge = BridgeTable{};
  // For a path that does not exist, the message carries the path and the fixed reason "could not
  // be loaded: no such file".
  const QString message = BindBridge(QStringLiteral("/nonexistent/libnothing.so"));
  EXPECT_TRUE(message.contains(QStringLiteral("/nonexistent/libnothing.so")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("could not be loaded: no such file")))
      << message.toStdString();
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, UnresolvableSymbolIsRefusedAtLoad)
{
  Bridge = BridgeTable{};
  const QString message = BindBridge(QStringLiteral(UNRESOLVED_LIBRARY));
  // The file exists but cannot be loaded. The message quotes the path and appends the loader's
  // text, which UnresolvedReason gives for each platform.
  EXPECT_TRUE(message.contains(QStringLiteral("\"" UNRESOLVED_LIBRARY "\" could not be loaded: ")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(UnresolvedReason())) << message.toStdString();
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, EveryMissingNameIsListed)
{
  const struct {
    const char *library;
    std::vector<const char *> missing;
  } cases[] = {
      {LACKING_LIBRARY, {"DllInit", "GetHardwareVersion", "ReadI2cData"}},
      // Found only in a library it depends on, or forwarded to one: not a function of this file.
      {BORROWING_LIBRARY, {"GetHardwareVersion"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.library);
    Bridge = BridgeTable{};
    const QString message = BindBridge(QString::fromUtf8(c.library));
    // The count in the message equals the number of names listed. For example, LACKING_LIBRARY
    // yields "lacks 3 of the 53 functions: " followed by DllInit, GetHardwareVersion and
    // ReadI2cData, each in quotes.
    EXPECT_TRUE(
        message.contains(QStringLiteral("lacks %1 of the 53 functions: ").arg(c.missing.size())))
        << message.toStdString();
    for (const char *name : c.missing)
      EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(Bridge.DllInit, nullptr);
  }
}

TEST(Binding, BindsExactlyTheConfiguredFileNeverADecoy)
{
  const struct {
    const char *configured; // the file asked for, in a fresh folder
    bool present;           // whether it is there; the decoys always are
    std::vector<const char *> decoys;
  } cases[] = {
      {"libbridge.so", true, {"haswell/libbridge.so", "glibc-hwcaps/x86-64-v3/libbridge.so"}},
      {"bridge.so", false, {"libbridge.so", "haswell/bridge.so", "haswell/libbridge.so"}},
  };
  // Each case copies the simulator library to every decoy path, and to the configured name only
  // when present; the decoys sit in hardware-specific subfolders such as haswell and glibc-hwcaps.
  for (const auto &c : cases) {
    SCOPED_TRACE(c.configured);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<const char *> files = c.decoys;
    if (c.present)
      files.push_back(c.configured);
    for (const char *file : files) {
      const QString path = dir.filePath(QString::fromUtf8(file));
      // QFile::copy does not create folders, so each decoy's subfolder is made first.
      QDir().mkpath(QFileInfo(path).path());
      ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_LIBRARY), path));
    }
    const QString configured = dir.filePath(QString::fromUtf8(c.configured));
    Bridge = BridgeTable{};
    const QString message = BindBridge(configured);
    if (c.present) {
      ASSERT_EQ(message, QString());
      // Both functions must come from the configured file itself, not from a same-named copy in a
      // subfolder.
      for (void *function : {reinterpret_cast<void *>(Bridge.DllInit),
                             reinterpret_cast<void *>(Bridge.WriteI2cData)})
        EXPECT_EQ(FileOf(function).toStdString(), configured.toStdString());
    } else {
      // When the configured file is absent, the other files in the folder are not tried: the
      // message is exactly "no such file" for the configured path.
      EXPECT_EQ(message.toStdString(),
                QStringLiteral("The bridge library \"%1\" could not be loaded: no such file")
                    .arg(configured)
                    .toStdString());
      EXPECT_EQ(Bridge.DllInit, nullptr);
    }
  }
}

TEST(Binding, ConfiguredNameThatIsNowhereSaysWhereItWasLookedFor)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString bin = dir.filePath(QStringLiteral("bin"));
  // BindConfiguredBridge resolves a bare name against bin before loading. Because this name is
  // nowhere, the message must list each place it looked and mention BRIDGE_LIBRARY.
  const QString plain = BindConfiguredBridge(QStringLiteral("libnowhere-bridge.so"), bin);
#ifdef _WIN32
  // Only beside the panel: Windows' own search would take the working folder and PATH.
  const QStringList parts = {
      QStringLiteral("\"%1/libnowhere-bridge.so\" could not be loaded: no such file").arg(bin),
      QStringLiteral("It was looked for beside the panel (%1/libnowhere-bridge.so).").arg(bin),
      QStringLiteral("BRIDGE_LIBRARY")};
#else
  // Outside Windows the places searched are bin, lib/bridge-panel under bin's parent folder, and
  // the system loader's path, and the message names each one.
  const QStringList parts = {QStringLiteral("\"libnowhere-bridge.so\" could not be loaded: "),
                             bin + QStringLiteral("/libnowhere-bridge.so"),
                             dir.filePath(QStringLiteral("lib/bridge-panel/libnowhere-bridge.so")),
                             QStringLiteral("system loader's path"),
                             QStringLiteral("BRIDGE_LIBRARY")};
#endif
  for (const QString &part : parts)
    EXPECT_TRUE(plain.contains(part)) << part.toStdString() << "\n" << plain.toStdString();
#ifdef _WIN32
  // On Windows the installed-library folder is not part of the search, so it must not appear in
  // the message.
  EXPECT_FALSE(plain.contains(QStringLiteral("lib/bridge-panel"))) << plain.toStdString();
#endif

  // An absolute path is not searched for. Its message still says "no such file", mentions
  // BRIDGE_LIBRARY, and must not contain "Unknown error".
  const QString absolute = BindConfiguredBridge(dir.filePath(QStringLiteral("libgone.so")), bin);
  EXPECT_TRUE(absolute.contains(QStringLiteral("no such file"))) << absolute.toStdString();
  EXPECT_TRUE(absolute.contains(QStringLiteral("BRIDGE_LIBRARY"))) << absolute.toStdString();
  EXPECT_FALSE(absolute.contains(QStringLiteral("Unknown error"))) << absolute.toStdString();
}

TEST(Binding, NameIsLookedUpBesideTheExecutableThenWhereThePlatformKeepsLibraries)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Empty files are enough here, because only the resolved path is compared.
  for (const char *file : {"bin/libthere.so", "lib/bridge-panel/libinstalled.so"}) {
    QDir(dir.path()).mkpath(QFileInfo(dir.filePath(QString::fromUtf8(file))).path());
    QFile(dir.filePath(QString::fromUtf8(file))).open(QIODevice::WriteOnly);
  }
  const QString bin = dir.filePath(QStringLiteral("bin"));
  const QString absolute = QDir(dir.path()).absoluteFilePath(QStringLiteral("elsewhere/libx.so"));
  const struct {
    QString name;
    QString found; // relative to the scratch folder, or as it stands
  } cases[] = {
      {QStringLiteral("libthere.so"), QStringLiteral("bin/libthere.so")},
      // A relative path is the panel's folder's, never the working directory's.
      {QStringLiteral("sub/libbelow.so"), QStringLiteral("bin/sub/libbelow.so")},
      {absolute, absolute},
#ifdef _WIN32
      // A name that is nowhere stays beside the panel.
      {QStringLiteral("libelsewhere.so"), QStringLiteral("bin/libelsewhere.so")},
      {QStringLiteral("libinstalled.so"), QStringLiteral("bin/libinstalled.so")},
#else
      {QStringLiteral("libelsewhere.so"), QStringLiteral("libelsewhere.so")},
      {QStringLiteral("libinstalled.so"), QStringLiteral("lib/bridge-panel/libinstalled.so")},
#endif
  };
  for (const auto &c : cases) {
    // Expected paths that contain a slash are relative to the scratch folder and get its prefix.
    // An absolute path, or a bare name found nowhere, is expected unchanged; for example,
    // "libelsewhere.so" is left as it is outside Windows.
    const QString expected = QFileInfo(c.found).isAbsolute() || !c.found.contains(u'/')
                                 ? c.found
                                 : dir.filePath(c.found);
    EXPECT_EQ(ResolveBridgeFile(c.name, bin).toStdString(), expected.toStdString())
        << c.name.toStdString();
  }
}

TEST(Binding, ExtraFunctionsAreTheBoundLibrarysOwn)
{
  const char *libraries[] = {
      SIM_LIBRARY,
#ifdef _WIN32
      // DllInit as "_DllInit@0", SetUsbVidPid as "SetUsbVidPid@N".
      DECORATED_LIBRARY,
#endif
#ifdef SIM_DECORATED_LIBRARY
      // The 32-bit virtual chip as MinGW exports it: every name decorated, "Name@N".
      SIM_DECORATED_LIBRARY,
#endif
  };
  for (const char *library : libraries) {
    SCOPED_TRACE(library);
    Bridge = BridgeTable{};
    ASSERT_EQ(BindBridge(QString::fromUtf8(library)), QString());
    // The bound library is looked up by name, decorated or not, and must give the same address as
    // the table's DllInit; the 0 is the parameter byte count that a decorated name carries.
    EXPECT_EQ(BridgeExtraFunction("DllInit", 0), reinterpret_cast<void *>(Bridge.DllInit));
    // The stack bytes from the pointer's own parameters.
    decltype(Bridge.SetUsbVidPid) setVidPid = nullptr;
    FindBridgeExtra(setVidPid, "SetUsbVidPid");
    // The count taken from the pointer type must lead to the same SetUsbVidPid the table holds,
    // and a name no library exports gives null.
    EXPECT_EQ(setVidPid, Bridge.SetUsbVidPid);
    EXPECT_EQ(BridgeExtraFunction("NoLibraryHasThisExtra", 0), nullptr);
  }
}

// The first bytes of a library file of the given width, as its header gives it.
QByteArray LibraryHeader(int bits)
{
#ifdef _WIN32
  QByteArray header(0x40, '\0');
  header[0] = 'M';
  header[1] = 'Z';
  header[0x3c] = 0x40; // where the NT headers start
  header += QByteArray("PE\0\0", 4);
  header += bits == 32 ? QByteArray("\x4c\x01", 2) : QByteArray("\x64\x86", 2);
#else
  // The ELF magic is followed by the class byte, which is chosen by the requested width.
  QByteArray header("\x7f"
                    "ELF");
  header += char(bits == 32 ? 1 : 2);
  header += QByteArray("\x01\x01", 2);
#endif
  // The zero padding makes the file long enough to read as a header while leaving the rest of it
  // invalid, so only the width decides which message is expected.
  return header + QByteArray(512, '\0');
}

TEST(Binding, ALibraryOfTheOtherWidthIsRefusedNamingTheOtherBuild)
{
  // The panel's width comes from its pointer size. On a 64-bit build, the 32-bit file is the one
  // refused, and the message names the x86 or i386 build.
  const int panelBits = int(sizeof(void *)) * 8;
#ifdef _WIN32
  const QString otherBuild = panelBits == 64 ? QStringLiteral("x86") : QStringLiteral("x64");
#else
  const QString otherBuild = panelBits == 64 ? QStringLiteral("i386") : QStringLiteral("amd64");
#endif
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const int bits : {32, 64}) {
    SCOPED_TRACE(bits);
    const QString path = dir.filePath(QStringLiteral("bridge%1.dll").arg(bits));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(LibraryHeader(bits));
    file.close();
    Bridge = BridgeTable{};
    const QString message = BindBridge(path);
    // A file of the panel's own width passes the width check and reaches the loader, so its
    // message must not mention a bit width.
    if (bits == panelBits) {
      // Its own width: the loader judges the rest of the file.
      EXPECT_TRUE(message.contains(QStringLiteral("could not be loaded: ")))
          << message.toStdString();
      EXPECT_FALSE(message.contains(QStringLiteral("-bit library"))) << message.toStdString();
    } else {
      EXPECT_EQ(message.toStdString(),
                QStringLiteral("The bridge library \"%1\" could not be loaded: it is a %2-bit "
                               "library, and this panel is %3-bit. A panel loads only libraries "
                               "of its own width: use the %4 build of the panel for this library.")
                    .arg(path)
                    .arg(bits)
                    .arg(panelBits)
                    .arg(otherBuild)
                    .toStdString());
    }
    // Whichever message is given, the table stays empty.
    EXPECT_EQ(Bridge.DllInit, nullptr);
  }
}

TEST(Binding, AChosenFileIsTakenFromTheCurrentFolderAndBoundAsExactlyThatFile)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Taken before the current folder moves: under wine a path from the root is on its drive.
  const QString sim = Absolute(SIM_LIBRARY);
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  // The current path is read back after the move, so the expected paths use the form QDir itself
  // reports.
  const QString current = QDir::currentPath();
  const struct {
    QString given, chosen;
  } cases[] = {
      // A plain name is a file in the current folder, never one of the loader's search.
      {QStringLiteral("their.dll"), current + QStringLiteral("/their.dll")},
      {QStringLiteral("sub/../lib/their.dll"), current + QStringLiteral("/lib/their.dll")},
      {QDir::rootPath() + QStringLiteral("opt/their.dll"),
       QDir::rootPath() + QStringLiteral("opt/their.dll")},
  };
  // Each given name becomes a cleaned absolute path with native separators; for example,
  // "sub/../lib/their.dll" collapses to current + "/lib/their.dll".
  for (const auto &c : cases)
    EXPECT_EQ(ChosenBridgeFile(c.given).toStdString(),
              QDir::toNativeSeparators(c.chosen).toStdString());

  ASSERT_TRUE(QFile::copy(sim, QStringLiteral("their.dll")));
  Bridge = BridgeTable{};
  const QString chosen = ChosenBridgeFile(QStringLiteral("their.dll"));
  // BindChosenBridge loads exactly the chosen path, so DllInit must come from the copy in the
  // current folder.
  EXPECT_EQ(BindChosenBridge(chosen), QString());
  EXPECT_EQ(FileOf(reinterpret_cast<void *>(Bridge.DllInit)).toStdString(),
            QDir::fromNativeSeparators(chosen).toStdString());

  const QString missing = BindChosenBridge(ChosenBridgeFile(QStringLiteral("gone.dll")));
  EXPECT_TRUE(
      missing.contains(QStringLiteral("\"%1\" could not be loaded: no such file")
                           .arg(QDir::toNativeSeparators(current + QStringLiteral("/gone.dll")))))
      << missing.toStdString();
  // The failure message for a chosen file mentions the --library option.
  EXPECT_TRUE(missing.contains(QStringLiteral("--library"))) << missing.toStdString();
  // Restores the working folder that ChosenBridgeFile resolved against.
  QDir::setCurrent(before);
}

#ifndef _WIN32
// The loader still holds the first libbridge.so. Binding the same path again must load the new
// file found under that name.
TEST(Binding, AFileReplacedUnderABoundNameIsBoundNotTheOldOne)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("libbridge.so"));
  ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_LIBRARY), path));
  Bridge = BridgeTable{};
  ASSERT_EQ(BindBridge(path), QString());
  const auto first = Bridge.DllInit;
  // A new file under the same name, while the loader still holds the old one.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_LIBRARY), path));
  struct stat replaced {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &replaced), 0);
  ASSERT_EQ(BindBridge(path), QString());
  // A different DllInit address shows that the second file was mapped on its own, and the inode
  // check ties that mapping to the file now at the path.
  EXPECT_NE(Bridge.DllInit, first);
  const MappedFile bound = MappedFileAt(reinterpret_cast<void *>(Bridge.DllInit));
  EXPECT_EQ(bound.path.toStdString(), path.toStdString());
  EXPECT_EQ(bound.inode, replaced.st_ino);
}

namespace {
// The hook's lambda captures nothing, so the path it renames from is kept here.
QByteArray swappedIn;
}

TEST(Binding, AFileSwappedInAfterTheCheckNeverRuns)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("libbridge.so"));
  const QString marker = dir.filePath(QStringLiteral("constructor-ran"));
  swappedIn = QFile::encodeName(dir.filePath(QStringLiteral("swapped.so")));
  ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_LIBRARY), path));
  ASSERT_TRUE(QFile::copy(QStringLiteral(MARKING_LIBRARY), QFile::decodeName(swappedIn)));
  struct stat checked {};
  ASSERT_EQ(stat(QFile::encodeName(path).constData(), &checked), 0);
  // The marking library's constructor is the one that would create this marker file, so if the
  // file is absent, that library never ran.
  qputenv("BRIDGE_CONSTRUCTOR_MARKER", QFile::encodeName(marker));
  // The hook runs between BindBridge's check of the file and its load. Renaming the marking
  // library onto the path there replaces the folder entry, yet the checked file must still be the
  // one bound.
  LibraryCheckedHook = [](const char *name) { std::rename(swappedIn.constData(), name); };
  Bridge = BridgeTable{};
  const QString message = BindBridge(path);
  LibraryCheckedHook = nullptr;
  qunsetenv("BRIDGE_CONSTRUCTOR_MARKER");

  // The rename removes swapped.so; if that file still exists, the hook never fired and the checks
  // below would show nothing.
  ASSERT_FALSE(QFile::exists(QFile::decodeName(swappedIn))) << "the swap did not happen";
  EXPECT_FALSE(QFile::exists(marker)) << "the swapped-in library's constructor ran";
  ASSERT_EQ(message, QString());
  // DllInit must lie in the file whose inode was taken by stat before the swap.
  EXPECT_EQ(MappedFileAt(reinterpret_cast<void *>(Bridge.DllInit)).inode, checked.st_ino);
}

TEST(Binding, WhatIsNotARegularFileIsRefusedAtOnce)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Opening a FIFO for reading would wait for a writer.
  const QString fifo = dir.filePath(QStringLiteral("libbridge.so"));
  // Together with /dev/null and a folder, the FIFO under the library's name must each be refused
  // by file type.
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  for (const QString &file : {fifo, QStringLiteral("/dev/null"), dir.path()}) {
    Bridge = BridgeTable{};
    EXPECT_EQ(BindBridge(file).toStdString(),
              QStringLiteral("The bridge library \"%1\" could not be loaded: not a regular file")
                  .arg(file)
                  .toStdString());
    EXPECT_EQ(Bridge.DllInit, nullptr);
  }
}

TEST(Binding, WithoutProcTheReasonSaysSo)
{
  int result[2];
  ASSERT_EQ(pipe(result), 0);
  // The work runs in a forked child, so the new mount namespace and the tmpfs over /proc never
  // touch the test process; the answer comes back through the pipe.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // An empty /proc in a mount namespace of the child's own.
    close(result[0]);
    QByteArray answer;
    int status = 0;
    // Making / private keeps the tmpfs from spreading beyond the child. Where these calls fail,
    // for example without the needed privileges, the child exits with 77 and the parent turns that
    // into a skip.
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("none", "/proc", "tmpfs", 0, nullptr) != 0) {
      answer = QByteArray("an empty /proc cannot be mounted here: ") + std::strerror(errno);
      status = 77;
    } else {
      answer = BindBridge(QStringLiteral(SIM_LIBRARY)).toUtf8();
    }
    (void)!write(result[1], answer.constData(), answer.size());
    _exit(status);
  }
  close(result[1]);
  QByteArray answer;
  char buffer[4096];
  // The parent closed its own write end, so read returns 0 once the child has written and exited.
  for (ssize_t n; (n = read(result[0], buffer, sizeof buffer)) > 0;)
    answer.append(buffer, n);
  close(result[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77)
    GTEST_SKIP() << answer.toStdString();
  // With /proc empty, the library's file cannot be reached through its descriptor, and the message
  // must state that reason.
  EXPECT_EQ(answer.toStdString(),
            "The bridge library \"" SIM_LIBRARY "\" could not be loaded: /proc is not mounted: the "
            "library's file cannot be bound by its descriptor");
}
#endif
