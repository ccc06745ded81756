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
// The notification Windows sends for a change in the device tree.
constexpr quintptr DevNodesChanged = 7;

} // namespace

struct DeviceMonitor::Source {
  udev *context = nullptr;
  udev_monitor *monitor = nullptr;
  std::unique_ptr<QSocketNotifier> notifier;

  ~Source()
  {
    notifier.reset();
    if (monitor)
      udev_monitor_unref(monitor);
    if (context)
      udev_unref(context);
  }
};

DeviceMonitor::DeviceMonitor(QObject *parent) : QObject(parent), source_(std::make_unique<Source>())
{
  Source &s = *source_;
  s.context = udev_new();
  if (!s.context)
    return;
  s.monitor = udev_monitor_new_from_netlink(s.context, "udev");
  if (!s.monitor ||
      udev_monitor_filter_add_match_subsystem_devtype(s.monitor, "usb", nullptr) < 0 ||
      udev_monitor_enable_receiving(s.monitor) < 0)
    return;
  udev_monitor_set_receive_buffer_size(s.monitor, ReceiveBuffer);
  const int fd = udev_monitor_get_fd(s.monitor);
  if (fd < 0)
    return;
  s.notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
  connect(s.notifier.get(), &QSocketNotifier::activated, this, [this] {
    for (int i = 0; i < Batch; ++i) {
      udev_device *device = udev_monitor_receive_device(source_->monitor);
      if (!device)
        return;
      const char *action = udev_device_get_action(device);
      const bool changed =
          action && (std::strcmp(action, "add") == 0 || std::strcmp(action, "remove") == 0);
      udev_device_unref(device);
      if (changed)
        emit DeviceChanged(DevNodesChanged);
    }
  });
}

DeviceMonitor::~DeviceMonitor() = default;

bool DeviceMonitor::IsOpen() const
{
  return source_->notifier != nullptr;
}
