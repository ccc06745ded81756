// The program's start: bind the bridge library, then show the main window.
#pragma once

#include <QString>

class QApplication;

// Binds the library file; on failure shows a critical box that says why and answers 1,
// without showing the window. Otherwise runs the panel and answers the loop's status.
int StartPanel(QApplication &app, const QString &bridgeFile);
