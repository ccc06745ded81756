#include "PanelStart.h"

#include "Bridge.h"
#include "DeviceMonitor.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>

int StartPanel(QApplication &app, const QString &bridgeFile)
{
  const QString failure = BindBridge(bridgeFile);
  if (!failure.isEmpty()) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), failure,
                    QMessageBox::Ok);
    box.exec();
    return 1;
  }

  TForm1 form;
  form.PlaceOnScreen();

  DeviceMonitor monitor;
  QObject::connect(&monitor, &DeviceMonitor::DeviceChanged, &form,
                   [&form] { form.WMDeviceChange(DBT_DEVNODES_CHANGED); });

  form.show();
  return app.exec();
}
