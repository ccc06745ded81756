// The panel's own start (main.cpp) from wherever this program was copied to, ending as soon as
// the window is up, with the file its library was mapped from on standard output. Given files,
// binds each in turn instead and prints what became of it.
#include "Bridge.h"
#include "CallLog.h"
#include "MappedFile.h"
#include "PanelStart.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void Print(const QString &text)
{
  std::printf("%s\n", qPrintable(text));
  std::fflush(stdout);
}

// The panel's start puts the call log's wrappers into the table; the library's own functions
// stand behind them.
QString BoundFile()
{
  UnlogBridgeCalls();
  return MappedFileAt(reinterpret_cast<void *>(Bridge.DllInit)).path;
}

} // namespace

int main(int argc, char *argv[])
{
  if (argc > 1) {
    for (int i = 1; i < argc; ++i) {
      const QString file = QFile::decodeName(argv[i]);
      const QString failure = BindBridge(file);
      Print(file + QStringLiteral(": ") +
            (failure.isEmpty() ? QStringLiteral("bound ") + BoundFile() : failure));
    }
    return 0;
  }
  const std::unique_ptr<QApplication> app = MakeApplication(argc, argv);
  if (!app)
    return 1;
  // Runs once an event loop does: the window's, shown, or that of the box saying why not.
  QTimer::singleShot(0, app.get(), [] {
    if (QWidget *box = QApplication::activeModalWidget())
      box->close();
    QCoreApplication::quit();
  });
  const int status = StartPanel(*app, QStringLiteral(BRIDGE_LIBRARY));
  if (status == 0)
    Print(QStringLiteral("started, library mapped from ") + BoundFile());
  return status;
}
