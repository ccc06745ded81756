// What the call log costs: a 1024-byte write on the virtual chip, as the panel's routine and as
// the bare library call, with the log's wrappers in the table and without; and the log's memory
// at its 100,000 lines.
#include "Bridge.h"
#include "CallLog.h"
#include "I2cTransfers.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>

namespace {

struct Chip {
  Chip()
  {
    const QString failure = BindBridge(QStringLiteral(SIM_LIBRARY));
    if (!failure.isEmpty()) {
      std::fprintf(stderr, "%s\n", qPrintable(failure));
      std::exit(1);
    }
    Bridge.DllInit();
  }
};

const Chip chip;

uint8_t bytes[bridge::I2cTransferMax];

// Not inlined, so that callgrind can count its instructions alone (--toggle-collect).
__attribute__((noinline)) void WriteCall()
{
  Bridge.WriteI2cData(0x50, bytes, bridge::I2cTransferMax, 100000);
}

// Recording or not; recording into a log already full, as after a long session, so that each
// line takes the place and the storage of the oldest.
void Recording(benchmark::State &state)
{
  ClearCallLog();
  if (state.range(0)) {
    LogBridgeCalls();
    for (int line = 0; line < CallLogLimit; ++line)
      Bridge.WriteI2cData(0x50, bytes, bridge::I2cTransferMax, 100000);
  } else {
    UnlogBridgeCalls();
  }
  state.SetLabel(state.range(0) ? "logged" : "bare");
}

// 1024 entries, decimal and hexadecimal by turns, as the send grid may hold them.
void WriteI2cDataRoutine(benchmark::State &state)
{
  Recording(state);
  static I2C_Data_Texts data;
  for (int i = 0; i < I2C_Transfer_Limit; ++i)
    data[i] = i % 2 ? QStringLiteral("$%1").arg(i & 0xFF, 0, 16) : QString::number(i & 0xFF);
  const QString address = QStringLiteral("$50"), length = QStringLiteral("1024"),
                speed = QStringLiteral("100000");
  QString code, status;
  for (auto _ : state) {
    Write_I2C_Data(address, data, length, speed, code, status);
    benchmark::DoNotOptimize(code);
  }
  UnlogBridgeCalls();
}
BENCHMARK(WriteI2cDataRoutine)->Arg(0)->Arg(1);

void WriteI2cDataCall(benchmark::State &state)
{
  Recording(state);
  for (auto _ : state)
    WriteCall();
  UnlogBridgeCalls();
}
BENCHMARK(WriteI2cDataCall)->Arg(0)->Arg(1);

// Allocated from the heap and by mmap (a large block, such as the vector of lines).
size_t Allocated()
{
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap the log holds once it has 100,000 lines: of small calls, or of 1024-byte writes.
void MemoryAtLimit(benchmark::State &state)
{
  ClearCallLog();
  malloc_trim(0);
  LogBridgeCalls();
  const size_t before = Allocated();
  for (auto _ : state) {
    for (int line = 0; line < CallLogLimit; ++line)
      state.range(0) ? WriteCall() : void(Bridge.SetUsbCurrentRequirement(line));
  }
  const double bytes = double(Allocated() - before);
  state.counters["MB"] = bytes / 1e6;
  state.counters["bytes_per_line"] = bytes / double(CallLogLimit);
  state.SetLabel(state.range(0) ? "1024-byte writes" : "calls without buffers");
  UnlogBridgeCalls();
  ClearCallLog();
}
BENCHMARK(MemoryAtLimit)->Arg(0)->Arg(1)->Iterations(1);

} // namespace
