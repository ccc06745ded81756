#include "PanelStart.h"

#include <QApplication>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  // Which library is bound is fixed when the panel is built.
  return StartPanel(app, QStringLiteral(BRIDGE_LIBRARY));
}
