#include "Bridge.h"
#include "PanelStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  // Which library is bound is fixed when the panel is built.
  const QString file =
      ResolveBridgeFile(QStringLiteral(BRIDGE_LIBRARY), QCoreApplication::applicationDirPath());
  return StartPanel(app, file);
}
