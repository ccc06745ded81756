// The report of the last start.
#include "LinuxFixture.h"

namespace {

// Before any DllInit the report is empty: the answer is a length of 0, and the seven 'x' bytes are
// replaced by a single terminating zero, so the buffer reads as "".
TEST_F(LinuxBridgeTest, BeforeAStartTheReportIsEmpty)
{
  char text[8] = "xxxxxxx";
  EXPECT_EQ(bridge.Report(text, sizeof text), 0);
  EXPECT_STREQ(text, "");
}

TEST_F(LinuxBridgeTest, ReportWithoutAnAdapter)
{
  // With no I2C adapter at all, the start answers -7. The report then has a reason line, the
  // config path with an empty last field, and notes that end in "none".
  ASSERT_EQ(bridge.DllInit(), -7);
  EXPECT_EQ(ReportText(bridge),
            "result\t-7\n"
            "reason\tNo I2C adapter matches (none chosen: the one under a USB "
            "device); choose one with BRIDGE_I2C or BRIDGE_USB.\n"
            "config\t" +
                std::string(getenv("XDG_CONFIG_HOME")) +
                "/bridge-panel/linux-bridge.conf\t\n"
                "note\tNo I2C adapter matches (none chosen: the one under a USB "
                "device); choose one with BRIDGE_I2C or BRIDGE_USB. Adapters:\n"
                "note\t  none\n");
}

TEST_F(LinuxBridgeTest, ReportOfTwoAdaptersBeforeAndAfterTheChoice)
{
  FakeUsbIdentity second;
  second.pid = "0002";
  // The serial's tab and its trailing bytes, and the escape byte in the second name, are expected
  // to come out as '?' in the adapter lines below.
  second.serial = "S\tB\xC2\x9B";
  fake.AddI2cAdapter(7, "First adapter", fake.AddUsbDevice("1-1", {}));
  fake.AddI2cAdapter(8, "Second\x1b adapter", fake.AddUsbDevice("1-2", second));
  ASSERT_EQ(bridge.DllInit(), -7);
  const std::string several = ReportText(bridge);
  // rfind with position 0 only matches at the start, so comparing its result with 0 checks that
  // the text begins with this prefix.
  EXPECT_EQ(several.rfind("result\t-7\nreason\tSeveral I2C adapters match", 0), 0u) << several;
  EXPECT_NE(several.find("\nadapter\t7\tFirst adapter\t1209:0001\tFAKE0001\n"
                         "adapter\t8\tSecond? adapter\t1209:0002\tS?B?\n"),
            std::string::npos)
      << several;
  // A "chosen" line appears only once an adapter is picked, so it is absent while two adapters
  // match.
  EXPECT_EQ(several.find("\nchosen"), std::string::npos);

  // BRIDGE_I2C=8 picks the second adapter. The report drops its reason line, names the key's
  // source as "environment", and gives -3 for GPIO and IIO because that USB device has neither.
  setenv("BRIDGE_I2C", "8", 1);
  ASSERT_EQ(bridge.DllInit(), 0);
  const std::string chosen = ReportText(bridge);
  EXPECT_EQ(chosen.rfind("result\t0\nadapter\t7\t", 0), 0u) << chosen;
  EXPECT_EQ(chosen.find("reason"), std::string::npos) << chosen;
  EXPECT_NE(chosen.find("\nchosen\t8\nkey\tBRIDGE_I2C\t8\tenvironment\nconfig\t" +
                        std::string(getenv("XDG_CONFIG_HOME")) +
                        "/bridge-panel/linux-bridge.conf\t\n"
                        "gpio\t-3\tno GPIO chip under the adapter's USB device\n"
                        "iio\t-3\tno IIO device under the adapter's USB device\n"),
            std::string::npos)
      << chosen;

  // Cut to the buffer, zero-ended; the answer is the whole length.
  char cut[8];
  // Eight bytes hold the seven characters of "result\t" plus the zero. The answer is still the
  // whole length, and a zero-sized buffer also gets it, so a caller can learn the size first.
  EXPECT_EQ(bridge.Report(cut, sizeof cut), static_cast<int32_t>(chosen.size()));
  EXPECT_STREQ(cut, "result\t");
  EXPECT_EQ(bridge.Report(cut, 0), static_cast<int32_t>(chosen.size()));
}

TEST_F(LinuxBridgeTest, ReportOfTheStandardAdapterWithAKeyFromTheFile)
{
  fake.AddStandardAdapter();
  // A key read from the file is reported with the source "file", and the gpio line lists the lines
  // in the key's order.
  WriteConfig("BRIDGE_GPIO=fake-gpio:3,2,1,0\n");
  ASSERT_EQ(bridge.DllInit(), 0);
  const std::string text = ReportText(bridge);
  EXPECT_NE(text.find("\nchosen\t7\nkey\tBRIDGE_GPIO\tfake-gpio:3,2,1,0\tfile\nconfig\t" +
                      std::string(getenv("XDG_CONFIG_HOME")) +
                      "/bridge-panel/linux-bridge.conf\t\n"
                      "gpio\t0\t/dev/gpiochip2 lines 3,2,1,0\n"
                      "iio\t0\tiio:device0 \"fake-adc\", 3 ADC channels\n"),
            std::string::npos)
      << text;
}

TEST_F(LinuxBridgeTest, ReportOfADeniedNode)
{
  fake.AddStandardAdapter();
  // Mode 0600 leaves the node to its owner alone, so when AsNobody runs the start as another user,
  // the open fails with "Permission denied" and the answer is -8.
  chmod((fake.Root() + fake::I2cNode).c_str(), 0600);
  const std::string answer = AsNobody(fake, [this] {
    testing::internal::CaptureStderr();
    const int32_t result = bridge.DllInit();
    const std::string said = testing::internal::GetCapturedStderr();
    // The result, the report and the captured standard error are joined with '|' so that one
    // string can be checked for all three in order.
    return std::to_string(result) + "|" + ReportText(bridge) + "|" + said;
  });
  EXPECT_EQ(
      answer.rfind("-8|result\t-8\nreason\t/dev/i2c-7 cannot be opened: Permission denied.\n", 0),
      0u)
      << answer;
  EXPECT_NE(answer.find("\ndenied\t/dev/i2c-7\troot\t0600\n"), std::string::npos) << answer;
  EXPECT_NE(answer.find("\nbridge-linux: /dev/i2c-7 may not be opened by this user (group root, "
                        "mode 0600)"),
            std::string::npos)
      << answer;
}

} // namespace
