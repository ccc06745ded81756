// The Linux library's report read back through the layer, as the window reads it: the
// library's own explanation of its start, the choice line that keeps naming each adapter, a
// choice made for this run over the keys read, and the library's advice after a save.
#include "Bridge.h"
#include "LinuxFakeAdapter.h"
#include "StartReport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <map>
#include <optional>

namespace {

class LinuxReportTest : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(BindBridge(QStringLiteral(LINUX_LIBRARY)), QString());
    ASSERT_NE(BridgeOptional.BridgeChooseAdapter, nullptr);
    // The library stays loaded between the tests: each starts without a choice.
    BridgeOptional.BridgeChooseAdapter(nullptr, nullptr);
  }

  // Two USB adapters: i2c-7 1209:0001 "A1" and i2c-8 1209:0002 "B2".
  void AddTwo()
  {
    FakeUsbIdentity second;
    second.pid = "0002";
    second.serial = "B2";
    FakeUsbIdentity first = {};
    first.serial = "A1";
    fake.AddI2cAdapter(7, "First adapter", fake.AddUsbDevice("1-1", first));
    fake.AddI2cAdapter(8, "Second adapter", fake.AddUsbDevice("1-2", second));
  }

  const ReportAdapter &Adapter(const StartReport &report, const QString &id)
  {
    for (const ReportAdapter &adapter : report.adapters)
      if (adapter.id == id)
        return adapter;
    ADD_FAILURE() << "no adapter " << id.toStdString();
    return report.adapters.first();
  }

  LinuxFakeAdapter fake;
};

QString ConfigFile()
{
  return qEnvironmentVariable("XDG_CONFIG_HOME") + "/bridge-panel/linux-bridge.conf";
}

void ExpectShown(const QString &shown, const QStringList &texts)
{
  for (const QString &text : texts)
    EXPECT_TRUE(shown.contains(text))
        << shown.toStdString() << "\n--- lacks: " << text.toStdString();
}

TEST_F(LinuxReportTest, NoAdapterIsExplainedByTheLibrary)
{
  ASSERT_EQ(Bridge.DllInit(), -7);
  StartReport report = ReadStartReport();
  EXPECT_TRUE(report.present);
  EXPECT_EQ(report.configFile, ConfigFile());
  ExpectShown(ExplainStartReport(report),
              {"DLLStart answered -7: No I2C adapter matches",
               "\n\nNo I2C adapter was found. Connect the adapter",
               "\n\nThe keys BRIDGE_I2C (a bus number, /dev/i2c-N or the adapter's name) and "
               "BRIDGE_USB (VVVV:PPPP or VVVV:PPPP:SERIAL) choose the adapter, from the "
               "environment or from " +
                   ConfigFile() + ". Without them"});
  EXPECT_EQ(AdapterInUse(report), QString());

  const QByteArray xdg = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
  qunsetenv("XDG_CONFIG_HOME");
  qunsetenv("HOME");
  ASSERT_EQ(Bridge.DllInit(), -7);
  report = ReadStartReport();
  qputenv("XDG_CONFIG_HOME", xdg);
  home.isNull() ? qunsetenv("HOME") : qputenv("HOME", home);
  ExpectShown(ExplainStartReport(report),
              {"from the environment only (the library reads no configuration file: "
               "XDG_CONFIG_HOME is not set and HOME is not set)."});
}

TEST_F(LinuxReportTest, TheAdapterInUseAndThePartsBesideIt)
{
  fake.AddStandardAdapter();
  ASSERT_EQ(Bridge.DllInit(), 0);
  const StartReport report = ReadStartReport();
  EXPECT_EQ(AdapterInUse(report), "i2c-7 Fake USB-I2C adapter");
  ExpectShown(ExplainStartReport(report),
              {"In use: i2c-7 \"Fake USB-I2C adapter\", USB 1209:0001, serial FAKE0001.",
               "\n\nGPIO (GP0 to GP3): /dev/gpiochip2", "\n\nIIO (ADC and DAC): iio:device0"});
  ASSERT_EQ(report.parts.size(), 2);
  EXPECT_EQ(report.parts[0].code, 0);
  EXPECT_EQ(report.parts[1].code, 0);
}

// The choice that keeps naming an adapter: its USB identity where that names it alone, with
// the serial when it has one, else its bus number.
TEST_F(LinuxReportTest, EachAdapterHasTheChoiceThatKeepsNamingIt)
{
  const struct {
    unsigned bus;
    const char *usb, *pid;
    std::optional<std::string> serial;
    const char *key, *value;
  } adapters[] = {
      {7, "1-1", "0001", "A1", "BRIDGE_USB", "1209:0001:A1"},
      {8, "1-2", "0002", "B2", "BRIDGE_USB", "1209:0002:B2"},
      {9, "1-3", "0002", "C3", "BRIDGE_USB", "1209:0002:C3"},
      {10, "1-4", "0003", std::nullopt, "BRIDGE_USB", "1209:0003"},
      {11, "1-5", "0004", std::nullopt, "BRIDGE_I2C", "11"}, // identical twins
      {12, "1-6", "0004", std::nullopt, "BRIDGE_I2C", "12"},
      {13, "1-7", "0005", "X", "BRIDGE_I2C", "13"}, // twins down to the serial
      {14, "1-8", "0005", "X", "BRIDGE_I2C", "14"},
      {15, "1-9", "0006", "S\tB", "BRIDGE_I2C", "15"}, // a serial the report cannot show
      {1, nullptr, nullptr, std::nullopt, "BRIDGE_I2C", "1"},
  };
  for (const auto &adapter : adapters) {
    FakeUsbIdentity identity;
    if (adapter.pid) {
      identity.pid = adapter.pid;
      identity.serial = adapter.serial;
    }
    fake.AddI2cAdapter(adapter.bus, "Adapter",
                       adapter.usb ? fake.AddUsbDevice(adapter.usb, identity) : "");
  }
  ASSERT_EQ(Bridge.DllInit(), -7);
  const StartReport report = ReadStartReport();
  ASSERT_EQ(report.adapters.size(), std::size(adapters));
  for (const auto &adapter : adapters) {
    const ReportAdapter &read = Adapter(report, QString::number(adapter.bus));
    EXPECT_EQ(read.choiceKey + "=" + read.choiceValue, QString(adapter.key) + "=" + adapter.value)
        << adapter.bus;
  }
}

// Chosen for this run: every later start takes it over the keys read, until it is dropped;
// the environment and the file are left as they are.
TEST_F(LinuxReportTest, AChoiceForThisRunWinsOverTheKeysRead)
{
  AddTwo();
  qputenv("BRIDGE_I2C", "7");
  ASSERT_EQ(Bridge.DllInit(), 0);
  StartReport report = ReadStartReport();
  EXPECT_EQ(report.chosen, "7");

  ASSERT_EQ(ChooseAdapter(Adapter(report, "8")), 0);
  ASSERT_EQ(Bridge.DllInit(), 0);
  report = ReadStartReport();
  EXPECT_EQ(report.chosen, "8");
  ASSERT_EQ(report.keys.size(), 1);
  EXPECT_EQ(QStringList({report.keys[0].name, report.keys[0].value, report.keys[0].source}),
            QStringList({"BRIDGE_USB", "1209:0002:B2", "chosen"}));
  ASSERT_EQ(Bridge.DllInit(), 0);
  EXPECT_EQ(ReadStartReport().chosen, "8");
  EXPECT_EQ(qgetenv("BRIDGE_I2C"), "7");

  const std::map<const char *, const char *> refused = {
      {"BRIDGE_GPIO", "2"}, {"BRIDGE_I2C", "/tmp/i2c-7"}, {"BRIDGE_USB", "12345:1"}, {"X", "7"}};
  for (const auto &[key, value] : refused)
    EXPECT_EQ(BridgeOptional.BridgeChooseAdapter(key, value), -4) << key << "=" << value;
  EXPECT_EQ(BridgeOptional.BridgeChooseAdapter("BRIDGE_I2C", nullptr), -4);
  ASSERT_EQ(Bridge.DllInit(), 0);
  EXPECT_EQ(ReadStartReport().chosen, "8");

  BridgeOptional.BridgeChooseAdapter(nullptr, nullptr);
  ASSERT_EQ(Bridge.DllInit(), 0);
  EXPECT_EQ(ReadStartReport().chosen, "7");
  qunsetenv("BRIDGE_I2C");
}

// Saved under the adapter's choice line; the library says where, and which other key of its
// file still decides at the next start.
TEST_F(LinuxReportTest, ASaveSaysWhereAndWhatElseDecides)
{
  AddTwo();
  ASSERT_EQ(BridgeOptional.BridgeSaveChoice("BRIDGE_I2C", "3"), 0);
  ASSERT_EQ(Bridge.DllInit(), -7);
  const StartReport report = ReadStartReport();
  const SaveResult saved = SaveChoice(Adapter(report, "8"), report);
  EXPECT_EQ(saved.code, 0);
  EXPECT_EQ(saved.said, "Saved BRIDGE_USB=1209:0002:B2 in " + ConfigFile() +
                            ". BRIDGE_I2C=3 in that file also applies; remove it if it names "
                            "another adapter.");

  ASSERT_EQ(Bridge.DllInit(), -7);
  const StartReport again = ReadStartReport();
  EXPECT_EQ(SaveChoice(Adapter(again, "7"), again).said,
            "Saved BRIDGE_USB=1209:0001:A1 in " + ConfigFile() +
                ". BRIDGE_I2C=3 in that file also applies; remove it if it names another "
                "adapter.");
  ASSERT_EQ(BridgeOptional.BridgeSaveChoice("BRIDGE_I2C", "7"), 0);
  ASSERT_EQ(Bridge.DllInit(), 0);
  const StartReport both = ReadStartReport();
  EXPECT_EQ(SaveChoice(Adapter(both, "7"), both).said,
            "Saved BRIDGE_USB=1209:0001:A1 in " + ConfigFile() +
                ". BRIDGE_I2C=7 in that file also applies; remove it if it names another "
                "adapter.");
}

} // namespace
