// Watches the USB device tree through libudev and reports each add or remove event.
// Where no monitor can be opened (a container without udev) it stays silent.
#pragma once

#include <QObject>

struct udev;
struct udev_monitor;
class QSocketNotifier;

class DeviceMonitor : public QObject {
  Q_OBJECT

public:
  explicit DeviceMonitor(QObject *parent = nullptr);
  ~DeviceMonitor() override;

  bool IsOpen() const { return notifier_ != nullptr; }

signals:
  void DeviceChanged();

private:
  void ReadEvents();

  udev *udev_ = nullptr;
  udev_monitor *monitor_ = nullptr;
  QSocketNotifier *notifier_ = nullptr;
};
