// The panel's own start (main.cpp), with the first-paint probe watching.
#include "Bridge.h"
#include "PanelStart.h"
#include "StartupProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  StartupProbe::FirstPaint probe;
  app.installEventFilter(&probe);
  const QString file =
      ResolveBridgeFile(QStringLiteral(BRIDGE_LIBRARY), QCoreApplication::applicationDirPath());
  return StartPanel(app, file);
}
