// What the kernel lists and how the keys choose from it: the adapters the keys match, the list
// on standard error, and an adapter's identity across an unplug.
#include "LinuxFixture.h"

namespace {

// One row of the adapter-choice table: how to fill the fake, which keys to set in the environment,
// and what text to put in the configuration file; then what DllInit answers, which node a probe
// reaches, and what GetDevCount answers.
struct ChoiceCase {
  const char *name;
  // Runs before any key is set. Nothing leaves the fake empty, Standard adds the single standard
  // adapter, and AddSeveral adds the buses listed in the standard-error test below.
  void (*setUp)(LinuxFakeAdapter &);
  // Each pair goes to setenv with overwrite on, so an empty value is still set;
  // empty_environment_wins depends on this.
  std::vector<std::pair<const char *, const char *>> environment;
  // An empty string means no file is written.
  const char *configFile;
  int32_t init;     // DllInit's answer
  const char *node; // where the I2C calls go
  int32_t count;    // GetDevCount
};

void Nothing(LinuxFakeAdapter &) {}
void Standard(LinuxFakeAdapter &fake)
{
  fake.AddStandardAdapter();
}

// With several adapters and no key, DllInit answers -7 rather than picking one. By the listing
// below, 1209:0002 matches both i2c-8 and i2c-9, so that key alone refuses. Adding serial C3, or
// bus 8 (which agrees), narrows it to one adapter. Bus 7 carries 1209:0001, so pairing it with
// 1209:0002 refuses.
const ChoiceCase choiceCases[] = {
    {"none", Nothing, {}, "", -7, "", -7},
    {"one", Standard, {}, "", 0, "/dev/i2c-7", 1},
    {"several", AddSeveral, {}, "", -7, "", -7},
    {"by_number", AddSeveral, {{"BRIDGE_I2C", "8"}}, "", 0, "/dev/i2c-8", 1},
    {"by_path", AddSeveral, {{"BRIDGE_I2C", "/dev/i2c-9"}}, "", 0, "/dev/i2c-9", 1},
    {"by_name", AddSeveral, {{"BRIDGE_I2C", "Second adapter"}}, "", 0, "/dev/i2c-8", 1},
    {"board_bus_by_name", AddSeveral, {{"BRIDGE_I2C", "Board I2C"}}, "", 0, "/dev/i2c-1", 1},
    {"by_vid_pid", AddSeveral, {{"BRIDGE_USB", "1209:1"}}, "", 0, "/dev/i2c-7", 1},
    {"by_vid_pid_several", AddSeveral, {{"BRIDGE_USB", "1209:0002"}}, "", -7, "", -7},
    {"by_vid_pid_serial", AddSeveral, {{"BRIDGE_USB", "1209:0002:C3"}}, "", 0, "/dev/i2c-9", 1},
    {"bus_and_usb_agree",
     AddSeveral,
     {{"BRIDGE_I2C", "8"}, {"BRIDGE_USB", "1209:0002"}},
     "",
     0,
     "/dev/i2c-8",
     1},
    {"bus_and_usb_disagree",
     AddSeveral,
     {{"BRIDGE_I2C", "7"}, {"BRIDGE_USB", "1209:0002"}},
     "",
     -7,
     "",
     -7},
    {"no_such_bus", AddSeveral, {{"BRIDGE_I2C", "3"}}, "", -7, "", -7},
    {"config_file",
     AddSeveral,
     {},
     "# the second\n BRIDGE_I2C = 8 \nOTHER=1\n",
     0,
     "/dev/i2c-8",
     1},
    {"environment_wins", AddSeveral, {{"BRIDGE_I2C", "7"}}, "BRIDGE_I2C=8\n", 0, "/dev/i2c-7", 1},
    {"empty_environment_wins", AddSeveral, {{"BRIDGE_I2C", ""}}, "BRIDGE_I2C=8\n", -7, "", -7},
    {"other_path_refused", AddSeveral, {{"BRIDGE_I2C", "/tmp/i2c-7"}}, "", -7, "", -7},
    {"dotted_path_refused", AddSeveral, {{"BRIDGE_I2C", "/dev/i2c-7/../i2c-8"}}, "", -7, "", -7},
    {"shell_text_is_a_name", AddSeveral, {{"BRIDGE_I2C", "7; reboot"}}, "", -7, "", -7},
    {"control_characters_refused",
     AddSeveral,
     {{"BRIDGE_I2C", "\x1b[2JSecond adapter"}},
     "",
     -7,
     "",
     -7},
    {"bad_usb_id_refused", AddSeveral, {{"BRIDGE_USB", "12345:0001"}}, "", -7, "", -7},
};

// Each instance gets the fake and bridge of LinuxBridgeTest, together with one ChoiceCase.
class AdapterChoice : public LinuxBridgeTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(AdapterChoice, ChoosesAsTheKeysSay)
{
  const ChoiceCase &test = GetParam();
  // The adapters must exist before DllInit scans for them.
  test.setUp(fake);
  for (const auto &[key, value] : test.environment)
    setenv(key, value, 1);
  if (*test.configFile)
    WriteConfig(test.configFile);
  // On a refusal, GetDevCount repeats DllInit's -7, and no node is reached.
  EXPECT_EQ(bridge.DllInit(), test.init);
  EXPECT_EQ(ProbedNode(fake, bridge), test.node);
  EXPECT_EQ(bridge.GetDevCount(), test.count);
}

// The generated name ends in the case's name, as in
// Keys/AdapterChoice.ChoosesAsTheKeysSay/by_name, so each row fails under its own name.
INSTANTIATE_TEST_SUITE_P(Keys, AdapterChoice, ::testing::ValuesIn(choiceCases),
                         [](const auto &info) { return std::string(info.param.name); });

// Two starts on one bridge. First a BRIDGE_I2C value that is not a bus number must be refused
// without being echoed. Then, with no key at all, every candidate must be listed.
TEST_F(LinuxBridgeTest, WithoutAChoiceTheCandidatesGoToStandardError)
{
  AddSeveral(fake);
  setenv("BRIDGE_I2C", "\x1b]0;title\x07", 1);
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.DllInit(), -7);
  const std::string refused = testing::internal::GetCapturedStderr();
  EXPECT_NE(refused.find("BRIDGE_I2C is not a bus number"), std::string::npos) << refused;
  // No escape byte in the captured text means the raw value never reached the message.
  EXPECT_EQ(refused.find('\x1b'), std::string::npos) << "the value is not echoed";

  // Without this, the second DllInit would still see the refused value instead of no choice.
  unsetenv("BRIDGE_I2C");
  testing::internal::CaptureStderr();
  EXPECT_EQ(bridge.DllInit(), -7);
  const std::string listed = testing::internal::GetCapturedStderr();
  // Each line gives the bus, its quoted name, and either its USB id and serial or "no USB parent".
  // These are the rows the keys in choiceCases select among.
  for (const char *line : {"i2c-1  \"Board I2C\"  no USB parent",
                           "i2c-7  \"First adapter\"  USB 1209:0001  serial \"A1\"",
                           "i2c-8  \"Second adapter\"  USB 1209:0002  serial \"B2\"",
                           "i2c-9  \"Third adapter\"  USB 1209:0002  serial \"C3\""})
    EXPECT_NE(listed.find(line), std::string::npos) << line << " in\n" << listed;
}

// While the library is idle its adapter goes and another takes the bus number, or the same
// one comes back: nothing reaches the bus, and every call answers -7 until DllInit.
struct Replug {
  const char *name;
  // Runs on the fake after the unplug and decides what appears in the adapter's place.
  std::function<void(LinuxFakeAdapter &)> plug;
};

// The first two put an OtherAdapter identity on fake::Bus, at a new port 1-2 or at the old port
// 1-1; the third brings the standard adapter back. All three still answer -7.
const Replug replugCases[] = {
    {"another_adapter_at_another_port",
     [](LinuxFakeAdapter &fake) {
       fake.AddI2cAdapter(fake::Bus, "Other", fake.AddUsbDevice("1-2", OtherAdapter()));
     }},
    {"another_adapter_at_the_same_port",
     [](LinuxFakeAdapter &fake) {
       fake.AddI2cAdapter(fake::Bus, "Other", fake.AddUsbDevice("1-1", OtherAdapter()));
     }},
    {"the_same_adapter_again", [](LinuxFakeAdapter &fake) { fake.AddStandardAdapter(); }},
};

class Replugs : public LinuxBridgeTest, public ::testing::WithParamInterface<Replug> {};

TEST_P(Replugs, AnswerNoAdapterUntilAStart)
{
  Start();
  fake.Unplug(fake::UsbSyspath);
  GetParam().plug(fake);
  // The node file exists again, so the -7 answers below come from the bridge's own state, not from
  // a missing node.
  ASSERT_EQ(access(fake::I2cNode, F_OK), 0);
  uint8_t data[2] = {0x10, 0x99};
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), -7);
  // The refused write never reached the fake's bus log.
  EXPECT_TRUE(fake.Bus().empty());
  EXPECT_EQ(bridge.GetUsbVid(), -7);
  EXPECT_EQ(bridge.GetConnectionStatus(), -7);
  // Only a new DllInit takes the adapter found now.
  ASSERT_EQ(bridge.DllInit(), 0);
  EXPECT_EQ(bridge.WriteI2cData(0x50, data, 2, Speed), 0);
  // The fake stored the second byte at the offset given by the first: writing {0x10, 0x99} sets
  // Memory()[0x10] to 0x99.
  EXPECT_EQ(fake.Memory()[0x10], 0x99);
  EXPECT_EQ(ProbedNode(fake, bridge), fake::I2cNode);
}

INSTANTIATE_TEST_SUITE_P(Identity, Replugs, ::testing::ValuesIn(replugCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
