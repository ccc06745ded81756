// The fixture of the Linux library's tests: a fake adapter in a umockdev testbed (the test
// runs under umockdev-wrapper) and one bridge, with the helpers several test files share.
#pragma once

#include "ConfigFile.h"
#include "LinuxBridge.h"
#include "LinuxFakeAdapter.h"

#include <gtest/gtest.h>

#include <glib.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// One fixture for every file: the test suite LinuxBridgeTest spans them.
class LinuxBridgeTest : public ::testing::Test {
protected:
  void Start()
  {
    fake.AddStandardAdapter();
    ASSERT_EQ(bridge.DllInit(), lnx::Ok);
    fake.ClearBus();
  }

  LinuxFakeAdapter fake; // first made, last gone: the bridge closes its nodes before
  lnx::LinuxBridge bridge;
};

namespace {

using lnx::LinuxBridge;
constexpr int32_t Speed = 100000;

// Case tables name their rows.
template <typename Case, typename = decltype(std::declval<Case>().name)>
std::ostream &operator<<(std::ostream &out, const Case &test)
{
  return out << test.name;
}

inline void WriteConfig(const std::string &text)
{
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/bridge-panel";
  g_mkdir_with_parents(folder.c_str(), 0700);
  std::ofstream(folder + "/linux-bridge.conf") << text;
}

// The node the library's next probe reaches, or "" when it reaches none.
inline std::string ProbedNode(LinuxFakeAdapter &fake, LinuxBridge &bridge)
{
  fake.ClearBus();
  bridge.WriteI2cData(LinuxFakeAdapter::MemoryAddress, nullptr, 0, Speed);
  const auto bus = fake.Bus();
  return bus.empty() ? "" : bus.front().devnode;
}

// Three USB adapters and one on the board: i2c-7 1209:0001 "A1", i2c-8 and i2c-9 both
// 1209:0002 with serials "B2" and "C3", i2c-1 "Board I2C" with no USB parent.
inline void AddSeveral(LinuxFakeAdapter &fake)
{
  const struct {
    const char *usb, *pid, *serial, *name;
    unsigned bus;
  } adapters[] = {{"1-1", "0001", "A1", "First adapter", 7},
                  {"1-2", "0002", "B2", "Second adapter", 8},
                  {"1-3", "0002", "C3", "Third adapter", 9}};
  for (const auto &adapter : adapters) {
    FakeUsbIdentity identity;
    identity.pid = adapter.pid;
    identity.serial = adapter.serial;
    fake.AddI2cAdapter(adapter.bus, adapter.name, fake.AddUsbDevice(adapter.usb, identity));
  }
  fake.AddI2cAdapter(1, "Board I2C", "");
}

// Another adapter: the standard identity with another serial.
inline FakeUsbIdentity OtherAdapter()
{
  FakeUsbIdentity other;
  other.serial = "OTHER";
  return other;
}

inline std::string RunTool(std::vector<std::string> arguments, int *status)
{
  std::vector<gchar *> argv;
  for (std::string &argument : arguments)
    argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar *out = nullptr;
  GError *error = nullptr;
  if (!g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_STDERR_TO_DEV_NULL, nullptr, nullptr,
                    &out, nullptr, status, &error)) {
    const std::string message = error->message;
    g_error_free(error);
    return "spawn failed: " + message;
  }
  std::string text = out ? out : "";
  g_free(out);
  return text;
}

inline std::string ReportText(const LinuxBridge &bridge)
{
  const int32_t length = bridge.Report(nullptr, 0);
  std::vector<char> text(static_cast<size_t>(length) + 1, '\x7f');
  EXPECT_EQ(bridge.Report(text.data(), static_cast<int32_t>(text.size())), length);
  EXPECT_EQ(text[static_cast<size_t>(length)], '\0');
  return text.data();
}

// Runs `work` with the file rights of user nobody, in this thread only (the file-system user
// is per thread), so the fake's own thread keeps root's. The testbed's folder is opened to
// everyone for it, as /sys and /dev are.
inline std::string AsNobody(LinuxFakeAdapter &fake, const std::function<std::string()> &work)
{
  chmod(fake.Root().c_str(), 0755);
  // umockdev's preload reaches each node's handler through a socket here, even when the open
  // itself is refused.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(fake.Root() + "/ioctl"))
    chmod(entry.path().c_str(), 0777);
  chmod((fake.Root() + "/ioctl").c_str(), 0755);
  setfsuid(65534);
  const std::string answer =
      setfsuid(65534) == 65534 ? work() : std::string("the file-system user stayed");
  setfsuid(0);
  chmod(fake.Root().c_str(), 0700);
  return answer;
}

} // namespace
