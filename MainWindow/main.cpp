#include "PanelStart.h"

int main(int argc, char *argv[])
{
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  if (!app)
    return 1;
  // Which library is bound is fixed when the panel is built.
  return StartPanel(*app, QStringLiteral(BRIDGE_LIBRARY));
}
