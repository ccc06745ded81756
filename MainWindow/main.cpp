#include "PanelStart.h"

int main(int argc, char *argv[])
{
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  if (!app)
    return 1;
  QApplication::setApplicationVersion(QStringLiteral(BRIDGE_PANEL_VERSION));
  // The library the panel was built with, unless the command line names another file.
  return StartPanel(*app, QStringLiteral(BRIDGE_LIBRARY), LibraryOption(*app));
}
