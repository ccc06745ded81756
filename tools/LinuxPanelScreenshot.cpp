// Takes a picture of the Linux panel's Initialize tab after DLLStart on a machine without an
// adapter (an empty umockdev testbed), for the README. Run it under umockdev-wrapper.
// Usage: linux-panel-screenshot <file.png>
#include "Bridge.h"
#include "FormAccess.h"
#include "LinuxFakeAdapter.h"
#include "Unit1.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: linux-panel-screenshot <file.png>\n");
    return 2;
  }
  LinuxFakeAdapter noAdapter;
  // The configuration file shows as a user's own, and no real one is read.
  qputenv("HOME", QByteArray::fromStdString(noAdapter.Root()));
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(noAdapter.Root() + "/.config"));
  const QString failure = BindBridge(QStringLiteral(LINUX_LIBRARY));
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    return 1;
  }
  TForm1 form;
  form.show();
  Click(form, "Button_DLLStart");
  QApplication::processEvents();
  const QString file = QString::fromLocal8Bit(argv[1]);
  if (!form.grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return 1;
  }
  std::printf("%s\n", qPrintable(file));
  return 0;
}
