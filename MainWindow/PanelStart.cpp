#include "PanelStart.h"

#include "Bridge.h"
#include "DeviceMonitor.h"
#include "Unit1.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include <cstdio>

int StartPanel(QApplication &app, const QString &bridgeName)
{
  const QString failure = BindConfiguredBridge(bridgeName, QCoreApplication::applicationDirPath());
  if (!failure.isEmpty()) {
    // Also for a user who started the panel from a terminal.
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), failure,
                    QMessageBox::Ok);
    box.exec();
    return 1;
  }

  TForm1 form;
  if (const QScreen *screen = form.screen()) {
    QRect frame = form.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    form.move(frame.topLeft());
  }

  DeviceMonitor monitor;
  QObject::connect(&monitor, &DeviceMonitor::DeviceChanged, &form,
                   [&form] { form.WMDeviceChange(DBT_DEVNODES_CHANGED); });

  form.show();
  return app.exec();
}
