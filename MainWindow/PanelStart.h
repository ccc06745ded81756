// The program's start: bind the bridge library, then show the main window.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

// Makes the application object, unless no display can be reached (X without DISPLAY set, or a
// platform plugin that cannot start): then writes what to do to standard error and answers
// null, or ends the program with status 1.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);

// The command line: --library FILE, the library to bind in place of the built-in one, besides
// --help and --version. Answers that file's absolute path (ChosenBridgeFile), empty without the
// option; --help, --version and a command line it cannot read end the program with its message.
QString LibraryOption(QApplication &app);

// Binds the library named at start (chosen, an absolute path; see BindChosenBridge) or else the
// configured one (a file name or a path, see BindConfiguredBridge); on failure writes why to
// standard error, shows it in a critical box and answers 1, without showing the window. Otherwise
// runs the panel, showing a chosen library's file on the Initialize tab, and answers the loop's
// status.
int StartPanel(QApplication &app, const QString &bridgeName, const QString &chosen = {});
