// Watches for the first paint of a top-level window, then prints one line and ends the
// event loop once that frame is done:
//   first_paint_ms=<since process start> frame_ms=<since process start>
//   frame_epoch_us=<wall clock when the frame was done> vmhwm_kb=<peak resident memory>
// The process start comes from /proc/self/stat, so the loader and static initialisers
// count; its clock ticks are coarse (10 ms), so a launcher may use frame_epoch_us instead.
#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace StartupProbe {

inline double Seconds(clockid_t clock)
{
  timespec now{};
  clock_gettime(clock, &now);
  return now.tv_sec + now.tv_nsec * 1e-9;
}

// Seconds since boot at which this process started (field 22 of /proc/self/stat).
inline double ProcessStart()
{
  QFile stat(QStringLiteral("/proc/self/stat"));
  if (!stat.open(QIODevice::ReadOnly))
    return 0;
  const QByteArray line = stat.readAll();
  // The command name in parentheses may hold spaces; the fields count from after it.
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
  return fields.value(22 - 3).toDouble() / sysconf(_SC_CLK_TCK);
}

inline long PeakResidentKb()
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0;
  for (const QByteArray &line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:"))
      return line.mid(6).trimmed().split(' ').value(0).toLong();
  return 0;
}

inline double MsSinceStart()
{
  return (Seconds(CLOCK_BOOTTIME) - ProcessStart()) * 1e3;
}

class FirstPaint : public QObject {
public:
  bool eventFilter(QObject *watched, QEvent *event) override
  {
    if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->isWindow()) {
      seen_ = true;
      firstPaintMs_ = MsSinceStart();
      // Queued behind the rest of this frame: its children's paint and the flush.
      QTimer::singleShot(0, this, [this] { Report(); });
    }
    return false;
  }

private:
  void Report()
  {
    const double frameMs = MsSinceStart();
    std::printf("first_paint_ms=%.2f frame_ms=%.2f frame_epoch_us=%.0f vmhwm_kb=%ld\n",
                firstPaintMs_, frameMs, Seconds(CLOCK_REALTIME) * 1e6, PeakResidentKb());
    std::fflush(stdout);
    QCoreApplication::quit();
  }

  bool seen_ = false;
  double firstPaintMs_ = 0;
};

} // namespace StartupProbe
