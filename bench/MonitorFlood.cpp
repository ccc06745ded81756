// The device monitor under a flood: queues N USB add events in udev's own message format, then
// runs the event loop until all are counted and writes the longest the loop was held. Needs a
// network namespace of its own, so that no other sender or receiver is near, and root there to
// send to the udev group:  sudo unshare -n build/default/monitor-flood 100000
#include "DeviceMonitor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <arpa/inet.h>
#include <ctime>
#include <linux/netlink.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The header libudev puts before the properties; its filter reads the magic and the
// subsystem's hash.
struct UdevHeader {
  char prefix[8] = "libudev";
  uint32_t magic = htonl(0xfeedcafe);
  uint32_t headerSize = sizeof(UdevHeader);
  uint32_t propertiesOffset = sizeof(UdevHeader);
  uint32_t propertiesLength = 0;
  uint32_t subsystemHash = 0;
  uint32_t devtypeHash = 0;
  uint32_t tagBloomHigh = 0;
  uint32_t tagBloomLow = 0;
};

// MurmurHash2 with seed 0, as libudev hashes the subsystem name.
uint32_t Hash(const std::string &text)
{
  const uint32_t m = 0x5bd1e995;
  uint32_t h = static_cast<uint32_t>(text.size());
  size_t i = 0;
  for (; i + 4 <= text.size(); i += 4) {
    uint32_t k;
    std::memcpy(&k, text.data() + i, 4);
    k *= m;
    k ^= k >> 24;
    k *= m;
    h = h * m ^ k;
  }
  switch (text.size() - i) {
  case 3:
    h ^= static_cast<uint8_t>(text[i + 2]) << 16;
    [[fallthrough]];
  case 2:
    h ^= static_cast<uint8_t>(text[i + 1]) << 8;
    [[fallthrough]];
  case 1:
    h ^= static_cast<uint8_t>(text[i]);
    h *= m;
  }
  h ^= h >> 13;
  h *= m;
  return h ^ (h >> 15);
}

// Sends the events to the udev group; answers how many the kernel took.
int SendEvents(int count)
{
  const int sender = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_KOBJECT_UEVENT);
  sockaddr_nl self{};
  self.nl_family = AF_NETLINK;
  if (sender < 0 || bind(sender, reinterpret_cast<sockaddr *>(&self), sizeof self) < 0)
    return 0;
  sockaddr_nl group{};
  group.nl_family = AF_NETLINK;
  group.nl_groups = 2; // udev's processed events
  int sent = 0;
  for (int i = 1; i <= count; ++i) {
    const std::string seqnum = std::to_string(i);
    const std::string properties = std::string("ACTION=add") + '\0' + "DEVPATH=/devices/flood/usb" +
                                   seqnum + '\0' + "SUBSYSTEM=usb" + '\0' + "SEQNUM=" + seqnum +
                                   '\0';
    UdevHeader header;
    header.propertiesLength = static_cast<uint32_t>(properties.size());
    header.subsystemHash = htonl(Hash("usb"));
    iovec parts[] = {{&header, sizeof header},
                     {const_cast<char *>(properties.data()), properties.size()}};
    msghdr message{};
    message.msg_name = &group;
    message.msg_namelen = sizeof group;
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    if (sendmsg(sender, &message, 0) > 0)
      ++sent;
  }
  close(sender);
  return sent;
}

// This thread's CPU time: unlike the wall clock, not stretched by other processes.
qint64 ThreadCpuNs()
{
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char *argv[])
{
  QCoreApplication app(argc, argv);
  const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
  DeviceMonitor monitor;
  auto *notifier = monitor.findChild<QSocketNotifier *>();
  if (!notifier) {
    std::fprintf(stderr, "no device monitor could be opened\n");
    return 1;
  }
  // Room for all of them, whatever the monitor asked for itself (needs root).
  const int room = 512 * 1024 * 1024;
  setsockopt(static_cast<int>(notifier->socket()), SOL_SOCKET, SO_RCVBUFFORCE, &room, sizeof room);
  int counted = 0;
  QObject::connect(&monitor, &DeviceMonitor::DeviceChanged, [&counted] { ++counted; });

  const int sent = SendEvents(events);
  qint64 longest = 0, longestCpu = 0, cpuAtTurn = ThreadCpuNs();
  QElapsedTimer sinceTurn, total, sinceProgress;
  int lastCount = 0;
  QTimer turn;
  QObject::connect(&turn, &QTimer::timeout, [&] {
    longest = std::max(longest, sinceTurn.nsecsElapsed());
    sinceTurn.start();
    const qint64 cpu = ThreadCpuNs();
    longestCpu = std::max(longestCpu, cpu - cpuAtTurn);
    cpuAtTurn = cpu;
    if (counted != lastCount) {
      lastCount = counted;
      sinceProgress.start();
    }
    if (counted >= sent || sinceProgress.elapsed() > 2000)
      app.quit();
  });
  sinceTurn.start();
  cpuAtTurn = ThreadCpuNs();
  total.start();
  sinceProgress.start();
  turn.start(0);
  app.exec();
  std::printf("queued %d of %d, counted %d, longest stall %.1f ms (%.1f ms of CPU time), "
              "drained in %.1f ms\n",
              sent, events, counted, longest / 1e6, longestCpu / 1e6, total.nsecsElapsed() / 1e6);
  return counted == sent ? 0 : 1;
}
