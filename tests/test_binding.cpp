#include "Bridge.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Binding, BindsEveryFunctionOfTheSimulatedLibrary)
{
  Bridge = BridgeTable{};
  ASSERT_EQ(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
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
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, MissingFileIsNamedWithTheLoadersReason)
{
  Bridge = BridgeTable{};
  const QString message = BindBridge(QStringLiteral("/nonexistent/libnothing.so"));
  EXPECT_TRUE(message.contains(QStringLiteral("/nonexistent/libnothing.so")))
      << message.toStdString();
  EXPECT_TRUE(message.contains(QStringLiteral("could not be loaded: "))) << message.toStdString();
  EXPECT_EQ(Bridge.DllInit, nullptr);
}

TEST(Binding, RelativeNameIsLookedUpBesideTheExecutableThenInTheInstalledFolder)
{
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile(dir.filePath(QStringLiteral("libthere.so"))).open(QIODevice::WriteOnly);
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("libthere.so"), dir.path()),
            dir.filePath(QStringLiteral("libthere.so")));
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("libelsewhere.so"), dir.path()),
            QStringLiteral("libelsewhere.so"));
  QDir(dir.path()).mkpath(QStringLiteral("lib/bridge-panel"));
  QDir(dir.path()).mkpath(QStringLiteral("bin"));
  QFile(dir.filePath(QStringLiteral("lib/bridge-panel/libinstalled.so")))
      .open(QIODevice::WriteOnly);
  EXPECT_EQ(
      ResolveBridgeFile(QStringLiteral("libinstalled.so"), dir.filePath(QStringLiteral("bin"))),
      dir.filePath(QStringLiteral("lib/bridge-panel/libinstalled.so")));
  EXPECT_EQ(ResolveBridgeFile(QStringLiteral("/opt/lib/libx.so"), dir.path()),
            QStringLiteral("/opt/lib/libx.so"));
}
