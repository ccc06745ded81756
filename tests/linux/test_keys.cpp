// The keys' grammar: what each value names, and the configuration file's lines.
#include "LinuxFixture.h"

namespace {

TEST(LinuxKeys, ValuesAreParsedAsTheToolsTakeThem)
{
  const auto i2c = [](const char *value) {
    // An accepted key carries either a bus number or a name, so the lambda reduces each result to
    // "#n", "name ..." or "refused" and each check becomes one string comparison.
    const auto key = lnx::ParseI2cKey(value);
    return !key          ? std::string("refused")
           : key->number ? "#" + std::to_string(*key->number)
                         : "name " + key->name;
  };
  EXPECT_EQ(i2c("7"), "#7");
  // The /dev/i2c-N path form yields the same number as the bare digits.
  EXPECT_EQ(i2c("/dev/i2c-12"), "#12");
  EXPECT_EQ(i2c("Fake USB-I2C adapter"), "name Fake USB-I2C adapter");
  EXPECT_EQ(i2c("/dev/i2c-x"), "refused");
  EXPECT_EQ(i2c("/sys/bus/i2c"), "refused");
  EXPECT_EQ(i2c(""), "refused");
  EXPECT_EQ(i2c(std::string(256, 'a').c_str()), "refused");
  EXPECT_EQ(i2c("a\tb"), "refused");
  // A digit string this long is kept as a name rather than refused.
  EXPECT_EQ(i2c("9999999999"), "name 9999999999");
  EXPECT_EQ(i2c("Caf\xC3\xA9"), "name Caf\xC3\xA9");
  // A UTF-8 encoded C1 control is refused, while ordinary UTF-8 (the line above) passes.
  EXPECT_EQ(i2c("a\xC2\x9B"
                "2J"),
            "refused")
      << "a C1 control";
  EXPECT_EQ(i2c("a\xFF"), "refused") << "no UTF-8";

  const auto gpio = [](const char *value) {
    const auto key = lnx::ParseGpioKey(value);
    if (!key)
      return std::string("refused");
    // A chip given by number prints as "#n" and one given by label prints as "label ..."; after
    // either come the four offsets the key selects.
    std::string text =
        key->chip.number ? "#" + std::to_string(*key->chip.number) : "label " + key->chip.name;
    for (uint32_t offset : key->offsets)
      text += " " + std::to_string(offset);
    return text;
  };
  // With no offset list, the key selects offsets 0 to 3.
  EXPECT_EQ(gpio("2"), "#2 0 1 2 3");
  EXPECT_EQ(gpio("gpiochip2"), "#2 0 1 2 3");
  EXPECT_EQ(gpio("/dev/gpiochip3:4,5,6,7"), "#3 4 5 6 7");
  EXPECT_EQ(gpio("fake-gpio:8,9,10,11"), "label fake-gpio 8 9 10 11");
  // A colon not followed by a list of numbers stays part of the label.
  EXPECT_EQ(gpio("my:label"), "label my:label 0 1 2 3");
  // Exactly four offsets are needed: three, five or a trailing comma are refused.
  EXPECT_EQ(gpio("2:1,2,3"), "refused");
  EXPECT_EQ(gpio("gpiochip2:4,5,6,7,"), "refused");
  EXPECT_EQ(gpio("gpiochip2:4,5,6,7,8"), "refused");
  EXPECT_EQ(gpio("bank:a,b"), "label bank:a,b 0 1 2 3");
  EXPECT_EQ(gpio("/dev/gpiochip2/../x"), "refused");

  const auto usb = [](const char *value) {
    const auto key = lnx::ParseUsbKey(value);
    if (!key)
      return std::string("refused");
    char text[32];
    // VID and PID print as four hex digits, so "1209:1" shows as 1209:0001.
    std::snprintf(text, sizeof text, "%04x:%04x", key->vid, key->pid);
    return text + (key->serial ? " " + *key->serial : std::string());
  };
  EXPECT_EQ(usb("1209:0001"), "1209:0001");
  // Everything after the second colon is the serial, colons included.
  EXPECT_EQ(usb("1209:1:AB:C"), "1209:0001 AB:C");
  EXPECT_EQ(usb("1209"), "refused");
  EXPECT_EQ(usb("g209:0001"), "refused");
  EXPECT_EQ(usb("1209:"), "refused");

  EXPECT_EQ(lnx::ParseIioKey("iio:device3")->number, 3u);
  EXPECT_EQ(lnx::ParseIioKey("fake-adc")->name, "fake-adc");
  EXPECT_FALSE(lnx::ParseIioKey("/sys/bus/iio"));
}

// A value is saved as it is read: spaces at either end (USB serials padded with spaces exist)
// and double quotes around it survive the file.
TEST(LinuxKeys, EveryValueIsReadBackAsItWasSaved)
{
  // Each value is wrapped by ConfigValue into a line with spaces around "=" and a trailing space,
  // then parsed back. It must come out unchanged, including padding and quote characters.
  for (const std::string value :
       {"7", "1209:0001:PAD01  ", "  lead", " ", "\"quoted\"", "\"", "\"\"", "a \"b\" c", "x\""}) {
    const std::string line = "BRIDGE_IIO = " + lnx::ConfigValue(value) + " \n";
    EXPECT_EQ(lnx::ParseConfig(line)["BRIDGE_IIO"], value) << line;
  }
  // A plain value is written as it is, without quotes.
  EXPECT_EQ(lnx::ConfigValue("fake-adc"), "fake-adc");
}

} // namespace
