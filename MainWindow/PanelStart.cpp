/*
 * Starts the program: it tells from the raw arguments what kind of start is asked for, attaches a
 * Windows console, makes the application, reads the options and, for a window, binds the bridge
 * library and runs the main form. KindOfStart reads argv directly, so it can be used before any
 * application object exists. On builds other than Windows, MakeApplication checks for an X display
 * beforehand and, while QApplication is being constructed, installs a handler that turns a failed
 * platform plugin into a hint and status 1. That handler shares the saved previous handler and the
 * program name through file-scope variables.
 */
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

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#endif

namespace {

#ifndef _WIN32
// The handler that was installed before PlatformFailure; it is restored after construction and
// gets every message that PlatformFailure does not take.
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
  // Only a fatal message whose text mentions the platform plugin is taken over.
  if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
    NoDisplay(QStringLiteral("the display \"%1\" could not be opened")
                  .arg(qEnvironmentVariable("DISPLAY")));
    // _Exit ends the process at once, without atexit handlers or destructors, so the half-made
    // application is never torn down.
    std::_Exit(1);
  }
  if (qtHandler)
    qtHandler(type, context, text);
}

QString Platform(int argc, char **argv)
{
  // The bound i + 1 < argc keeps a trailing -platform with no value from reading past argv;
  // without the argument, the environment variable decides.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0)
      return QString::fromLocal8Bit(argv[i + 1]);
  return qEnvironmentVariable("QT_QPA_PLATFORM");
}
#endif

} // namespace

StartKind KindOfStart(int argc, char **argv)
{
  StartKind kind = StartKind::Window;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument == "--")
      break;
    // These options take their value from the next argument, which is skipped so that a file named
    // --help is not read as an option; the --run=FILE form needs no skip.
    if (argument == "--library" || argument == "--run" || argument == "--junit" ||
        argument == "--output")
      ++i;
    // Help or version, anywhere before "--", takes precedence over --run.
    if (argument == "-h" || argument == "-?" || argument == "--help" || argument == "--help-all" ||
        argument == "-v" || argument == "--version")
      return StartKind::Answer;
    if (argument == "--run" || argument.startsWith("--run="))
      kind = StartKind::Run;
  }
  return kind;
}

void ReachParentConsole()
{
#ifdef _WIN32
  const auto usable = [](DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
  };
  const bool output = usable(STD_OUTPUT_HANDLE), error = usable(STD_ERROR_HANDLE);
  // Nothing is done when both streams already have usable handles (for example, redirected to
  // files) or when there is no parent console to attach to.
  if ((output && error) || !AttachConsole(ATTACH_PARENT_PROCESS))
    return;
  // Only a stream without a usable handle is reopened on the console, so one the starter
  // redirected stays as it is; SetStdHandle then points the Win32 handle at the reopened stream.
  if (!output && std::freopen("CONOUT$", "w", stdout))
    SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stdout))));
  if (!error && std::freopen("CONOUT$", "w", stderr))
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
#endif
}

std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv, bool run)
{
#ifdef _WIN32
  // Windows always has its desktop: nothing to check. A run's window is never shown.
  Q_UNUSED(run);
  return std::make_unique<QApplication>(argc, argv);
#else
  // Set before the application is made, replacing any value already in the environment.
  if (run)
    qputenv("QT_QPA_PLATFORM", "offscreen");
  programName = argc > 0 ? QByteArray(argv[0]) : QByteArrayLiteral("bridge-panel");
  // Without a platform named, Qt takes Wayland where a Wayland display is set, X otherwise.
  const QString platform = Platform(argc, argv);
  // A named platform counts as X when it starts with "xcb"; with none named, X is assumed unless
  // WAYLAND_DISPLAY is set.
  const bool x = platform.isEmpty() ? qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                    : platform.startsWith(QLatin1String("xcb"));
  if (x && qEnvironmentVariableIsEmpty("DISPLAY")) {
    NoDisplay(QStringLiteral("DISPLAY is not set"));
    return nullptr;
  }
  // The handler is in place only during QApplication's construction, and the previous handler is
  // put back straight after.
  qtHandler = qInstallMessageHandler(PlatformFailure);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(qtHandler);
  return app;
#endif
}

PanelOptions ReadOptions(QCoreApplication &app, StartKind kind)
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
  const QCommandLineOption run(
      QStringLiteral("run"),
      QStringLiteral("Runs the sequence FILE without a window and writes one TAP line a step to "
                     "standard output. Exit status 0 when every expectation held, 1 when one "
                     "failed, 2 when nothing was run."),
      QStringLiteral("FILE"));
  const QCommandLineOption junit(
      QStringLiteral("junit"),
      QStringLiteral("With --run: also writes the results as JUnit XML to FILE."),
      QStringLiteral("FILE"));
  const QCommandLineOption output(QStringLiteral("output"),
                                  QStringLiteral("With --run: also writes the TAP lines to FILE."),
                                  QStringLiteral("FILE"));
  parser.addOptions({library, run, junit, output});
  // process() answers help and errors itself and ends the program; the other kinds parse without
  // ending it, so the stream and the status are chosen here.
  if (kind == StartKind::Window) {
    // Help and errors in a box where the window program has no console (Windows).
    parser.process(app);
  } else if (!parser.parse(app.arguments())) {
    std::fprintf(stderr, "%s\n", qPrintable(parser.errorText()));
    // A run that cannot read its command line ends with 2, its "nothing was run" status; an Answer
    // start ends with 1.
    std::exit(kind == StartKind::Run ? 2 : 1);
  } else if (parser.isSet(QStringLiteral("help-all"))) {
    // The help-all text includes Qt's own options, which only process() can print.
    parser.process(app); // Qt's options are known to Qt's own answer alone
  } else if (parser.isSet(QStringLiteral("help"))) {
    std::fputs(qPrintable(parser.helpText()), stdout);
    std::exit(0);
  } else if (parser.isSet(QStringLiteral("version"))) {
    std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                qPrintable(QCoreApplication::applicationVersion()));
    std::exit(0);
  }
  PanelOptions options;
  // Without --library, library stays empty, and BindStartLibrary then binds the configured bridge.
  if (parser.isSet(library))
    options.library = ChosenBridgeFile(parser.value(library));
  options.run = parser.value(run);
  options.junit = parser.value(junit);
  options.output = parser.value(output);
  return options;
}

QString BindStartLibrary(const QString &bridgeName, const QString &chosen)
{
  // The configured bridge is bound with the program's directory passed along.
  return chosen.isEmpty() ? BindConfiguredBridge(bridgeName, QCoreApplication::applicationDirPath())
                          : BindChosenBridge(chosen);
}

int StartPanel(QApplication &app, const QString &bridgeName, const QString &chosen)
{
  const QString failure = BindStartLibrary(bridgeName, chosen);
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

  // The monitor lives on the stack through the event loop and forwards device changes to the
  // form's WMDeviceChange.
  DeviceMonitor monitor(&form);
  QObject::connect(&monitor, &DeviceMonitor::DeviceChanged, &form, &TForm1::WMDeviceChange);

  form.show();
  return app.exec();
}
