// Reports device changes as the main window's device-change notification would, with its
// wParam. Linux: the USB device tree through libudev, each add or remove event as
// DBT_DEVNODES_CHANGED (DeviceMonitorUdev.cpp). Windows: every WM_DEVICECHANGE that reaches
// the monitor's parent, the main window, with the message's own wParam; the window registers
// for no notifications (DeviceMonitorWindows.cpp). Where no monitor can be opened (a container
// without udev) it stays silent.
#pragma once

#include <QObject>

#include <memory>

class DeviceMonitor : public QObject {
  Q_OBJECT

public:
  explicit DeviceMonitor(QObject *parent = nullptr);
  ~DeviceMonitor() override;

  bool IsOpen() const;

signals:
  void DeviceChanged(quintptr wParam);

private:
  struct Source;
  std::unique_ptr<Source> source_;
};
