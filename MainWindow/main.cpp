#include "HeadlessRun.h"
#include "PanelStart.h"

int main(int argc, char *argv[])
{
  const QString version = QStringLiteral(BRIDGE_PANEL_VERSION);
  const StartKind kind = KindOfStart(argc, argv);
  if (kind != StartKind::Window)
    ReachParentConsole();
  // --help and --version need no display: answered from a core application, which ends here.
  if (kind == StartKind::Answer) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(version);
    ReadOptions(app, kind);
    return 0;
  }
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv, kind == StartKind::Run);
  if (!app)
    return 1;
  QApplication::setApplicationVersion(version);
  // The library the panel was built with, unless the command line names another file.
  const PanelOptions options = ReadOptions(*app, kind);
  if (kind == StartKind::Run)
    return RunSequenceFile(QStringLiteral(BRIDGE_LIBRARY), options);
  return StartPanel(*app, QStringLiteral(BRIDGE_LIBRARY), options.library);
}
