#include "DeviceMonitor.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

// Sees the messages before Qt does. A posted message passes the filter twice (in the event
// loop and again in the window procedure), a sent one, as the system's broadcast is, once:
// taking it here counts each once.
struct DeviceMonitor::Source : QAbstractNativeEventFilter {
  DeviceMonitor *monitor = nullptr;

  bool nativeEventFilter(const QByteArray &type, void *message, qintptr *result) override
  {
    const auto *msg = static_cast<const MSG *>(message);
    const auto *window = qobject_cast<QWidget *>(monitor->parent());
    if (type != "windows_generic_MSG" || msg->message != WM_DEVICECHANGE || !window ||
        msg->hwnd != reinterpret_cast<HWND>(window->internalWinId()))
      return false;
    emit monitor->DeviceChanged(msg->wParam);
    // Grants a request such as DBT_DEVICEQUERYREMOVE, as the default window procedure would.
    if (result)
      *result = TRUE;
    return true;
  }
};

DeviceMonitor::DeviceMonitor(QObject *parent) : QObject(parent), source_(std::make_unique<Source>())
{
  source_->monitor = this;
  QCoreApplication::instance()->installNativeEventFilter(source_.get());
}

// The filter takes itself out of the application when it goes.
DeviceMonitor::~DeviceMonitor() = default;

bool DeviceMonitor::IsOpen() const
{
  return true;
}
