/*
 * Tests how the bridge table is bound from a library file and how a configured name is resolved,
 * using test libraries and temporary folders. Each test that binds first resets the global Bridge
 * to an empty table. A failed bind is then checked by Bridge.DllInit still being null, which shows
 * that nothing was partly filled. Messages are matched by substring, and the whole message is
 * printed when a check fails.
 */
#include "Bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <vector>

namespace {

// The file that holds a bound function.
QString FileOf(void *function)
{
  // dladdr returns 0 for an address in no loaded object, and the result is then an empty string.
  Dl_info info;
  return dladdr(function, &info) ? QString::fromLocal8Bit(info.dli_fname) : QString();
}

} // namespace

TEST(Binding, BindsEveryFunctionOfTheSimulatedLibrary)
{
  // Without the reset, entries left over from an earlier test could pass the null checks below.
  Bridge = BridgeTable{};
  ASSERT_EQ(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
// Expands to one check per listed function, naming the function on failure.
#define EXPECT_BOUND(name, params, args) EXPECT_NE(Bridge.name, nullptr) << #name;
  BRIDGE_FUNCTIONS(EXPECT_BOUND)
#undef EXPECT_BOUND
  EXPECT_EQ(Bridge.DllInit(), 0);
}

TEST(Binding, MissingFunctionIsNamedAndTableUntouched)
{
  Bridge = BridgeTable{};
  const QString message = BindBridge(QStringLiteral(BROKEN_LIBRARY));
  EXPECT_TRUE(message.contains(QStringLiteral("\"GetHardwareVersion\""))) << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral(BROKEN_LIBRARY))) << message.toStdString();
  // A bind that fails leaves the table untouched, so not even functions the library does have are
  // set.
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, MissingFileIsNamedWithTheLoadersReason)
{
  Bridge = BridgeTable{};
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
  // Here the failure comes from the load itself, not from looking up a name.
  const QString message = BindBridge(QStringLiteral(UNRESOLVED_LIBRARY));
  EXPECT_TRUE(message.contains(QStringLiteral("\"" UNRESOLVED_LIBRARY "\" could not be loaded: ")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("undefined symbol: NoLibraryDefinesThis")))
      << message.toStdString();
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, EveryMissingNameIsListed)
{
  const struct {
    const char *library;
    std::vector<const char *> missing;
  } cases[] = {
      {LACKING_LIBRARY, {"DllInit", "GetHardwareVersion", "ReadI2cData"}},
      // Found only in a library it depends on: not a function of this file.
      {BORROWING_LIBRARY, {"GetHardwareVersion"}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.library);
    Bridge = BridgeTable{};
    const QString message = BindBridge(QString::fromUtf8(c.library));
    // The count must match the listed names, for example 3 for the first case.
    EXPECT_TRUE(
        message.contains(QStringLiteral("lacks %1 of the 53 functions: ").arg(c.missing.size())))
        << message.toStdString();
    for (const char *name : c.missing)
      EXPECT_TRUE(message.contains(QStringLiteral("\"%1\"").arg(QString::fromUtf8(name)))) << name;
    EXPECT_EQ(Bridge.DllInit, nullptr);
  }
}

// Copies of the same library sit in subfolders that the system loader might prefer. The bind must
// use exactly the configured path, or fail if that path is absent.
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
  for (const auto &c : cases) {
    SCOPED_TRACE(c.configured);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::vector<const char *> files = c.decoys;
    // In the second case the configured file is missing while look-alike files are present, so the
    // bind must fail rather than pick one of them.
    if (c.present)
      files.push_back(c.configured);
    for (const char *file : files) {
      const QString path = dir.filePath(QString::fromUtf8(file));
      QDir().mkpath(QFileInfo(path).path());
      ASSERT_TRUE(QFile::copy(QStringLiteral(SIM_LIBRARY), path));
    }
    const QString configured = dir.filePath(QString::fromUtf8(c.configured));
    Bridge = BridgeTable{};
    const QString message = BindBridge(configured);
    if (c.present) {
      ASSERT_EQ(message, QString());
      // dladdr shows which file each bound function came from; both must come from the configured
      // path.
      for (void *function : {reinterpret_cast<void *>(Bridge.DllInit),
                             reinterpret_cast<void *>(Bridge.WriteI2cData)})
        EXPECT_EQ(FileOf(function).toStdString(), configured.toStdString());
    } else {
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
  // When a bare name is found nowhere, the message lists each place searched: beside bin, the
  // installed lib/bridge-panel folder next to bin's parent, and the loader's path.
  const QString plain = BindConfiguredBridge(QStringLiteral("libnowhere-bridge.so"), bin);
  for (const QString &part :
       {QStringLiteral("\"libnowhere-bridge.so\" could not be loaded: "),
        bin + QStringLiteral("/libnowhere-bridge.so"),
        dir.filePath(QStringLiteral("lib/bridge-panel/libnowhere-bridge.so")),
        QStringLiteral("system loader's path"), QStringLiteral("BRIDGE_LIBRARY")})
    EXPECT_TRUE(plain.contains(part)) << part.toStdString() << "\n" << plain.toStdString();

  // An absolute path that is missing gets the loader's reason, never a generic error text.
  const QString absolute = BindConfiguredBridge(dir.filePath(QStringLiteral("libgone.so")), bin);
  EXPECT_TRUE(absolute.contains(QStringLiteral("no such file"))) << absolute.toStdString();
  EXPECT_TRUE(absolute.contains(QStringLiteral("BRIDGE_LIBRARY"))) << absolute.toStdString();
  EXPECT_FALSE(absolute.contains(QStringLiteral("Unknown error"))) << absolute.toStdString();
}

TEST(Binding, RelativeNameIsLookedUpBesideTheExecutableThenInTheInstalledFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // An empty file is enough, because resolving only checks for the file and does not load it.
  QFile(dir.filePath(QStringLiteral("libthere.so"))).open(QIODevice::WriteOnly);
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("libthere.so"), dir.path()),
            dir.filePath(QStringLiteral("libthere.so")));
  // When no file is found, the name is returned exactly as it was given.
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("libelsewhere.so"), dir.path()),
            QStringLiteral("libelsewhere.so"));
  QDir(dir.path()).mkpath(QStringLiteral("lib/bridge-panel"));
  QDir(dir.path()).mkpath(QStringLiteral("bin"));
  QFile(dir.filePath(QStringLiteral("lib/bridge-panel/libinstalled.so")))
      .open(QIODevice::WriteOnly);
  EXPECT_EQ(
      ResolveBridgeFile(QStringLiteral("libinstalled.so"), dir.filePath(QStringLiteral("bin"))),
      dir.filePath(QStringLiteral("lib/bridge-panel/libinstalled.so")));
  // An absolute path is returned as given, without any search.
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("/opt/lib/libx.so"), dir.path()),
            QStringLiteral("/opt/lib/libx.so"));
}
