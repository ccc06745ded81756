// The program's start: bind the bridge library, then show the main window.
#pragma once

#include <QString>

class QApplication;

// Binds the configured library (a file name or a path, see BindConfiguredBridge); on failure
// writes why to standard error, shows it in a critical box and answers 1, without showing the
// window. Otherwise runs the panel and answers the loop's status.
int StartPanel(QApplication &app, const QString &bridgeName);
