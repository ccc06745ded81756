// Saves a call log whose texts hold commas, quotes, line breaks and letters beyond ASCII,
// through the log window, as CSV and as text into the folder given; call-log-csv.py reads
// them back.
#include "CallLog.h"
#include "CallLogWindow.h"
#include "FakeBridge.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

namespace {
int32_t BRIDGE_CALL Choose(const char *, const char *)
{
  return 0;
}
} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: call_log_save FOLDER\n");
    return 2;
  }
  FakeBridge::Install();
  BridgeOptional.BridgeChooseAdapter = &Choose;
  LogBridgeCalls();
  SetCallLogCaller(QStringLiteral("Tab, \"one\""), QStringLiteral("two\nlines"));
  BridgeOptional.BridgeChooseAdapter("a,b", "say \"hi\"\r\nnext");
  SetCallLogAnswer(QStringLiteral("0"), QStringLiteral("grün, \"gut\""));
  SetCallLogCaller(QStringLiteral("USB"), QStringLiteral("Get_VID_PID"));
  Bridge.GetUsbVid();

  CallLogWindow window;
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  QString reason;
  for (const bool csv : {true, false})
    if (!window.SaveTo(folder.filePath(csv ? "log.csv" : "log.txt"), csv, reason)) {
      std::fprintf(stderr, "%s\n", qPrintable(reason));
      return 1;
    }
  return 0;
}
