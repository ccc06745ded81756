// The bare window, started and measured like the panel: the floor for start-up and memory.
#include "BareWindow.h"
#include "StartupProbe.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  StartupProbe::FirstPaint probe;
  app.installEventFilter(&probe);

  const std::unique_ptr<QWidget> window = BareWindow();
  if (const QScreen *screen = window->screen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  window->show();
  return app.exec();
}
