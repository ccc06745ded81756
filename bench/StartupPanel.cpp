// The panel's own start (main.cpp), with the first-paint probe watching.
#include "PanelStart.h"
#include "StartupProbe.h"

#include <QApplication>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  StartupProbe::FirstPaint probe;
  app.installEventFilter(&probe);
  return StartPanel(app, QStringLiteral(BRIDGE_LIBRARY));
}
