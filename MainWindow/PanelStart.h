// The program's start: bind the bridge library, then show the main window, or run a sequence
// without one.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

// What the command line asks for.
enum class StartKind {
  Window,
  Run,    // --run: a sequence without a window
  Answer, // --help or --version: an answer on standard output
};
StartKind KindOfStart(int argc, char **argv);

// On Windows, where the program is built for the window subsystem and has no console of its
// own: standard output and error that the starter did not redirect go to the console the
// program was started from, if any. Elsewhere nothing.
void ReachParentConsole();

// Makes the application object. For a run, on the offscreen platform (Linux): no display is
// needed and none is shown. Otherwise unless no display can be reached (X without DISPLAY set,
// or a platform plugin that cannot start): then writes what to do to standard error and answers
// null, or ends the program with status 1.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv, bool run = false);

struct PanelOptions {
  // --library FILE as an absolute path (ChosenBridgeFile); empty without the option.
  QString library;
  // --run FILE, --junit FILE, --output FILE as given; empty without them.
  QString run, junit, output;
};

// The command line: --library, --run, --junit, --output, --help and --version. --help, --version
// and a command line it cannot read end the program with their message: for a window in Qt's
// way (in a box where a Windows program has no console), else always on standard output or error
// (status 1, or 2 for a run).
PanelOptions ReadOptions(QCoreApplication &app, StartKind kind);

// Binds the library named at start (chosen, an absolute path; see BindChosenBridge) or else the
// configured one (a file name or a path, see BindConfiguredBridge). Answers why it failed, or
// nothing.
QString BindStartLibrary(const QString &bridgeName, const QString &chosen);

// Binds the library (BindStartLibrary); on failure writes why to standard error, shows it in a
// critical box and answers 1, without showing the window. Otherwise runs the panel, showing a
// chosen library's file on the Initialize tab, and answers the loop's status.
int StartPanel(QApplication &app, const QString &bridgeName, const QString &chosen = {});
