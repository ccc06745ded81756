// The program's start: bind the bridge library, then show the main window.
#pragma once

#include <QApplication>
#include <QString>

#include <memory>

// Makes the application object, unless no display can be reached (X without DISPLAY set, or a
// platform plugin that cannot start): then writes what to do to standard error and answers
// null, or ends the program with status 1.
std::unique_ptr<QApplication> MakeApplication(int &argc, char **argv);

// Binds the configured library (a file name or a path, see BindConfiguredBridge); on failure
// writes why to standard error, shows it in a critical box and answers 1, without showing the
// window. Otherwise runs the panel and answers the loop's status.
int StartPanel(QApplication &app, const QString &bridgeName);
