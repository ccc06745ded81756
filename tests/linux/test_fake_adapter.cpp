// The fake adapter itself.
#include "LinuxFixture.h"

namespace {

// The fake's usbfs nodes stay valid names however many devices a test adds.
TEST(LinuxFake, UsbNodesAreNumberedAsUsbfsNumbersThem)
{
  const std::pair<size_t, const char *> cases[] = {{0, "/dev/bus/usb/001/002"},
                                                   {125, "/dev/bus/usb/001/127"},
                                                   {126, "/dev/bus/usb/002/001"},
                                                   {1100, "/dev/bus/usb/009/086"}};
  for (const auto &[index, node] : cases)
    EXPECT_EQ(fake::UsbNode(index), node) << index;
}

} // namespace
