#include "PanelStart.h"

#include "Bridge.h"
#include "CallLog.h"
#include "DeviceMonitor.h"
#include "Unit1.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

#ifndef _WIN32
QtMessageHandler qtHandler = nullptr;
QByteArray programName;

void NoDisplay(const QString &reason)
{
  std::fprintf(stderr,
               "%s: no X display was found (%s), so the window cannot be shown.\n"
               "Run the panel in a desktop session, or without one under a virtual X server: "
               "xvfb-run -a %s\n",
               programName.constData(), qPrintable(reason), programName.constData());
}

// While the application object is made: a platform plugin that cannot start ends the program
// with a message a user can act on and status 1, in place of Qt's text and abort.
void PlatformFailure(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    NoDisplay(QStringLiteral("the display \"%1\" could not be opened")
                  .arg(qEnvironmentVariable("DISPLAY")));
    std::_Exit(1);
  }
  if (qtHandler)
    qtHandler(type, context, text);
}

QString Platform(int argc, char **argv)
{
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0)
      return QString::fromLocal8Bit(argv[i + 1]);
  return qEnvironmentVariable("QT_QPA_PLATFORM");
}
#endif

} // namespace

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv)
{
#ifdef _WIN32
  // Windows always has its desktop: nothing to check.
  return std::make_unique<QApplication>(argc, argv);
#else
  programName = argc > 0 ? QByteArray(argv[0]) : QByteArrayLiteral("bridge-panel");
  // Without a platform named, Qt takes Wayland where a Wayland display is set, X otherwise.
  const QString platform = Platform(argc, argv);
  const bool x = platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                    : platform.startsWith(QLatin1String("xcb"));
  if (x && qEnvironmentVariableIsEmpty("DISPLAY")) {
    NoDisplay(QStringLiteral("DISPLAY is not set"));
    return nullptr;
  }
  qtHandler = qInstallMessageHandler(PlatformFailure);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(qtHandler);
  return app;
#endif
}

QString LibraryOption(QApplication &app)
{
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "A test panel for a USB bridge chip, on the bridge library it binds at start."));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption library(
      QStringLiteral("library"),
      QStringLiteral("Binds FILE, a bridge library, in place of the one the panel was built with."),
      QStringLiteral("FILE"));
  parser.addOption(library);
  parser.process(app);
  return parser.isSet(library) ? ChosenBridgeFile(parser.value(library)) : QString();
}

int StartPanel(QApplication &app, const QString &bridgeName, const QString &chosen)
{
  const QString failure =
      chosen.isEmpty() ? BindConfiguredBridge(bridgeName, QCoreApplication::applicationDirPath())
                       : BindChosenBridge(chosen);
  if (!failure.isEmpty()) {
    // Also for a user who started the panel from a terminal.
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), failure,
                    QMessageBox::Ok);
    box.exec();
    return 1;
  }
  LogBridgeCalls();

  TForm1 form;
  if (!chosen.isEmpty())
    form.ShowChosenLibrary(chosen);
  form.PlaceOnScreen();

  DeviceMonitor monitor(&form);
  QObject::connect(&monitor, &DeviceMonitor::DeviceChanged, &form, &TForm1::WMDeviceChange);

  form.show();
  return app.exec();
}
