#include "DeviceMonitor.h"

#include <QSocketNotifier>

#include <cstring>
#include <libudev.h>

namespace {

// Events read per wake-up: a burst is read in slices, so that the window keeps answering in
// between; the notifier fires again while events remain queued.
constexpr int Batch = 64;
// Room for a burst of events queued while the window is busy, as udevadm monitor asks for;
// without privileges the kernel grants at most net.core.rmem_max.
constexpr int ReceiveBuffer = 128 * 1024 * 1024;

} // namespace

DeviceMonitor::DeviceMonitor(QObject *parent) : QObject(parent)
{
  udev_ = udev_new();
  if (!udev_)
    return;
  monitor_ = udev_monitor_new_from_netlink(udev_, "udev");
  if (!monitor_ || udev_monitor_filter_add_match_subsystem_devtype(monitor_, "usb", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor_) < 0)
    return;
  udev_monitor_set_receive_buffer_size(monitor_, ReceiveBuffer);
  const int fd = udev_monitor_get_fd(monitor_);
  if (fd < 0)
    return;
  notifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &DeviceMonitor::ReadEvents);
}

DeviceMonitor::~DeviceMonitor()
{
  delete notifier_;
  if (monitor_)
    udev_monitor_unref(monitor_);
  if (udev_)
    udev_unref(udev_);
}

void DeviceMonitor::ReadEvents()
{
  for (int i = 0; i < Batch; ++i) {
    udev_device *device = udev_monitor_receive_device(monitor_);
    if (!device)
      return;
    const char *action = udev_device_get_action(device);
    const bool changed =
        action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
    udev_device_unref(device);
    if (changed)
      emit DeviceChanged();
  }
}
