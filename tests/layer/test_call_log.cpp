// The call log's recording over the fake table: what a line shows of each kind of argument,
// that every call of both lists is recorded, the bound on lines, and wrapping around fakes.
#include "CallLog.h"
#include "FakeBridge.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Column indices into a CallLogLine, in the order the CSV header lists them.
enum Column { Time, Caller, Call, Result, Code, Status };

class CallLog : public testing::Test {
protected:
  // The fakes are installed, the optional table is cleared and the calls are wrapped for logging.
  // The log and this thread's caller are then emptied, so each test counts lines from zero.
  void SetUp() override
  {
    FakeBridge::Install();
    BridgeOptional = {};
    LogBridgeCalls();
    ClearCallLog();
    SetCallLogCaller({}, {});
  }
  // Unwraps the logging so that it ends with the test.
  void TearDown() override { UnlogBridgeCalls(); }

  // The Call column of the newest line.
  static QString LastCall() { return CallLogLine(CallLogCount() - 1).value(Call); }
};

// Every function of both lists once, each buffer as large as the contract makes it (texts
// handed in end at their zero): for a line of any call the log knows each argument.
template <typename T> T Argument(std::vector<std::array<char, 4096>> &buffers)
{
  // Each pointer parameter gets its own zeroed 4096-byte buffer, so a text argument ends at its
  // first byte; every other parameter is passed as 1.
  if constexpr (std::is_pointer_v<T>) {
    buffers.emplace_back();
    buffers.back().fill(0);
    return reinterpret_cast<T>(buffers.back().data());
  } else {
    return T(1);
  }
}

template <typename... P> void CallEach(int32_t(BRIDGE_CALL *function)(P...))
{
  std::vector<std::array<char, 4096>> buffers;
  // Reserving a slot for each parameter keeps emplace_back from reallocating, so the buffers
  // already handed out never move.
  buffers.reserve(sizeof...(P));
  function(Argument<P>(buffers)...);
}

// Zero fits any optional function's signature and makes every wrapped optional call return 0.
template <typename... P> int32_t BRIDGE_CALL Zero(P...)
{
  return 0;
}

const char Report[] = "result\t0\nnote\tready";

// As the contract says: at most size-1 bytes and a zero, answering the whole length.
int32_t BRIDGE_CALL FakeReport(char *text, int32_t size)
{
  // The reply is cut to fit the buffer, but the return value is always the full length, 19 for
  // this report, whatever the size passed.
  if (text && size > 0)
    std::snprintf(text, size_t(size), "%s", Report);
  return int32_t(sizeof Report - 1);
}

int32_t BRIDGE_CALL FakeWriteRead(uint8_t, uint8_t *, int32_t, uint8_t *read, int32_t count,
                                  int32_t)
{
  // Each requested byte reads back as 0x5A, which the log shows as $5A.
  std::memset(read, 0x5A, size_t(count));
  return 0;
}

TEST_F(CallLog, RecordsEveryFunctionOfBothListsWithEachArgumentShown)
{
  // Fakes for the optional functions too, then wrapped as a test's own fakes are.
#define OPTIONAL_FAKE(name, params, args) BridgeOptional.name = &Zero;
  // LogBridgeCalls is called again after the optional fakes are set, so that they are wrapped as
  // well; SetUp wrapped only the empty optional table.
  BRIDGE_OPTIONAL_FUNCTIONS(OPTIONAL_FAKE)
#undef OPTIONAL_FAKE
  LogBridgeCalls();
  QStringList names;
#define CALL_EACH(name, params, args)                                                              \
  CallEach(Bridge.name);                                                                           \
  names << QStringLiteral(#name);
  BRIDGE_FUNCTIONS(CALL_EACH)
#undef CALL_EACH
#define CALL_EACH_OPTIONAL(name, params, args)                                                     \
  CallEach(BridgeOptional.name);                                                                   \
  names << QStringLiteral(#name);
  BRIDGE_OPTIONAL_FUNCTIONS(CALL_EACH_OPTIONAL)
#undef CALL_EACH_OPTIONAL
  ASSERT_EQ(CallLogCount(), names.size());
  // There is one line per call, in call order. Each starts with the function's name and "(", and a
  // '?' would mark an argument the log could not show.
  for (qsizetype index = 0; index < names.size(); ++index) {
    const QString call = CallLogLine(index).value(Call);
    EXPECT_TRUE(call.startsWith(names[index] + u'(')) << call.toStdString();
    EXPECT_FALSE(call.contains(u'?')) << "a buffer without its rule: " << call.toStdString();
  }
}

struct Case {
  const char *name;
  std::function<void()> call;
  const char *shown;
};

TEST_F(CallLog, ShowsEachArgumentAsThePanelPassedIt)
{
  // The manufacturer bytes go on past their zero with 'x', which the log must leave out.
  FakeBridge::Fills<uint8_t>("GetUsbStringManufacturer", 0, {{0, {'L', 'a', 'b', 0, 'x'}}});
  FakeBridge::Fills<char16_t>("GetFirmwareVersion", 0, {{0, {u'1', u'.', u'0', 0}}});
  FakeBridge::Fills<uint16_t>("GetAdcData", 0, {{0, {512, 0, 1023}}});
  FakeBridge::Fills<uint8_t>("GetGpPinConfiguration", 0,
                             {{1, {0, 1, 2, 3}}, {2, {1, 1, 0, 0}}, {3, {0, 1, 0, 1}}});
  FakeBridge::Fills<uint8_t>("ReadI2cData", 3, {{1, {0x11, 0x22, 0x33}}});
  uint8_t data[8] = {0x00, 0xAB, 0x7F};
  uint8_t pins[3][4] = {{3, 2, 1, 0}, {0, 0, 1, 1}, {1, 0, 1, 0}};
  uint8_t text[64];
  char16_t version[4];
  uint16_t adc[3];
  const Case cases[] = {
      {"no arguments, the result",
       [] {
         FakeBridge::Answers("GetUsbVid", 0x1209);
         Bridge.GetUsbVid();
       },
       "GetUsbVid()"},
      {"32-bit values in decimal", [] { Bridge.SetUsbVidPid(0x04D8, -1); },
       "SetUsbVidPid(1240, -1)"},
      {"bytes in $ hex", [] { Bridge.SetGpPinDirection(1, 0x0F, 255); },
       "SetGpPinDirection($01, $0F, $FF)"},
      {"bytes handed in, as many as the count", [&] { Bridge.WriteI2cData(0x50, data, 3, 100000); },
       "WriteI2cData($50, [$00 $AB $7F], 3, 100000)"},
      {"a count of 0 hands in none", [&] { Bridge.WriteI2cData(0x48, data, 0, 400000); },
       "WriteI2cData($48, [], 0, 400000)"},
      {"bytes filled, as many as the count", [&] { Bridge.ReadI2cData(0x48, data, 3, 100000); },
       "ReadI2cData($48, out:[$11 $22 $33], 3, 100000)"},
      {"a text filled, up to its zero", [&] { Bridge.GetUsbStringManufacturer(text); },
       "GetUsbStringManufacturer(out:\"Lab\")"},
      {"a UTF-16 text filled", [&] { Bridge.GetFirmwareVersion(version); },
       "GetFirmwareVersion(out:\"1.0\")"},
      {"16-bit values filled, in decimal", [&] { Bridge.GetAdcData(adc); },
       "GetAdcData(out:[512 0 1023])"},
      {"three arrays filled", [&] { Bridge.GetGpPinConfiguration(0, pins[0], pins[1], pins[2]); },
       "GetGpPinConfiguration($00, out:[$00 $01 $02 $03], out:[$01 $01 $00 $00], "
       "out:[$00 $01 $00 $01])"},
      {"three arrays handed in",
       [&] { Bridge.SetGpPinConfiguration(1, pins[0], pins[1], pins[2]); },
       "SetGpPinConfiguration($01, [$00 $01 $02 $03], [$01 $01 $00 $00], [$00 $01 $00 $01])"},
      {"nothing filled on an error",
       [&] {
         FakeBridge::Answers("ReadI2cData", -7);
         Bridge.ReadI2cData(0x50, data, 2, 100000);
       },
       "ReadI2cData($50, out:-, 2, 100000)"},
      {"a null buffer", [] { Bridge.WriteI2cData(0x50, nullptr, 0, 100000); },
       "WriteI2cData($50, null, 0, 100000)"},
  };
  // The cases run in order against the one log, so each checks only its own newest line.
  for (const Case &each : cases) {
    each.call();
    EXPECT_EQ(LastCall().toStdString(), each.shown) << each.name;
  }
  // The first line's result is GetUsbVid's 0x1209 answer, shown in decimal as 4617.
  EXPECT_EQ(CallLogLine(0).value(Result), "4617");
  EXPECT_EQ(CallLogLine(CallLogCount() - 1).value(Result), "0");
}

TEST_F(CallLog, ShowsTheOptionalFunctionsTexts)
{
  BridgeOptional.BridgeChooseAdapter = &Zero;
  BridgeOptional.BridgeReport = &FakeReport;
  BridgeOptional.BridgeWriteRead = &FakeWriteRead;
  LogBridgeCalls();
  BridgeOptional.BridgeChooseAdapter("bus", "i2c-1");
  EXPECT_EQ(LastCall(), "BridgeChooseAdapter(\"bus\", \"i2c-1\")");
  BridgeOptional.BridgeReport(nullptr, 0);
  EXPECT_EQ(LastCall(), "BridgeReport(null, 0)");
  char text[8];
  BridgeOptional.BridgeReport(text, sizeof text);
  // An 8-byte buffer holds 7 characters and a zero, "result" plus a tab, and the log shows only
  // what was filled in.
  EXPECT_EQ(LastCall(), "BridgeReport(out:\"result\t\", 8)");
  uint8_t reg[2] = {0x01, 0x0F}, read[2];
  BridgeOptional.BridgeWriteRead(0x50, reg, 2, read, 2, 100000);
  EXPECT_EQ(LastCall(), "BridgeWriteRead($50, [$01 $0F], 2, out:[$5A $5A], 2, 100000)");
}

TEST_F(CallLog, NamesTheCallerAndTheAnswerItsRowShows)
{
  // The answer set afterwards fills the code and status of every line since this caller was set,
  // so both the VID line and the PID line show 1209.
  SetCallLogCaller("USB", "Get_VID_PID");
  Bridge.GetUsbVid();
  Bridge.GetUsbPid();
  SetCallLogAnswer("1209", "");
  // A click that calls nothing adds no line; the next caller's lines have their own answer.
  SetCallLogCaller("USB", "Set_VID_PID");
  // Set_VID_PID made no bridge call, so its answer has no line to land on, and the count stays at
  // 3.
  SetCallLogAnswer("-66", "NoHEX");
  SetCallLogCaller("Device Oper.", "Reset_Device");
  Bridge.ResetDevice();
  SetCallLogAnswer("0", "OK");
  ASSERT_EQ(CallLogCount(), 3);
  for (qsizetype index : {0, 1}) {
    EXPECT_EQ(CallLogLine(index).value(Caller), "USB / Get_VID_PID");
    EXPECT_EQ(CallLogLine(index).value(Code), "1209");
  }
  EXPECT_EQ(CallLogLine(2).mid(Caller),
            QStringList({"Device Oper. / Reset_Device", "ResetDevice()", "0", "0", "OK"}));
  // The time is a whole number, a point and three decimals, for example 12.345.
  EXPECT_TRUE(QRegularExpression("^\\d+\\.\\d{3}$").match(CallLogLine(0).value(Time)).hasMatch());
}

// A thread that calls for a handler (the bus scan's) names its own caller: what the window's
// thread sets meanwhile (a Stop pressed while a probe is in hand) is not its.
TEST_F(CallLog, EachThreadNamesItsOwnCaller)
{
  SetCallLogCaller("I2C Operations", "Scan_I2C_Bus");
  Bridge.StopI2cDataTransfer();
  // This thread's caller is read so that the worker thread can take it over.
  const std::pair<QString, QString> scan = CallLogCaller();
  std::promise<void> pressed;
  std::thread probes([&scan, stop = pressed.get_future()] {
    SetCallLogCaller(scan.first, scan.second);
    // The worker waits until the window's thread has set Stop_Scan, so its GetUsbVid line still
    // carries Scan_I2C_Bus.
    stop.wait();
    Bridge.GetUsbVid();
    SetCallLogAnswer("-5", "$08 no acknowledge");
  });
  SetCallLogCaller("I2C Operations", "Stop_Scan");
  pressed.set_value();
  probes.join();
  // The window's thread made no call as Stop_Scan, so this empty answer lands on no line; the
  // first StopI2cDataTransfer line keeps an empty code and status.
  SetCallLogAnswer("", "");
  SetCallLogCaller("I2C Operations", "Scan_I2C_Bus");
  Bridge.StopI2cDataTransfer();
  // A thread that never set a caller records an empty caller column and gets no answer.
  std::thread([] { Bridge.GetUsbPid(); }).join();
  // The same caller's calls after another thread's.
  Bridge.StopI2cDataTransfer();
  // This answer reaches the window thread's two Scan_I2C_Bus calls on either side of the other
  // thread's line, rows 2 and 4, but not row 3.
  SetCallLogAnswer("0", "OK");
  const QStringList expected[] = {
      {"I2C Operations / Scan_I2C_Bus", "StopI2cDataTransfer()", "0", "", ""},
      {"I2C Operations / Scan_I2C_Bus", "GetUsbVid()", "0", "-5", "$08 no acknowledge"},
      {"I2C Operations / Scan_I2C_Bus", "StopI2cDataTransfer()", "0", "0", "OK"},
      {"", "GetUsbPid()", "0", "", ""},
      {"I2C Operations / Scan_I2C_Bus", "StopI2cDataTransfer()", "0", "0", "OK"},
  };
  ASSERT_EQ(CallLogCount(), qsizetype(std::size(expected)));
  for (qsizetype index = 0; index < CallLogCount(); ++index)
    EXPECT_EQ(CallLogLine(index).mid(Caller), expected[index]) << index;
}

TEST_F(CallLog, KeepsTheNewestLinesUpToTheLimit)
{
  const int beyond = 5;
  for (int i = 0; i < CallLogLimit + beyond; ++i) {
    // A caller of its own now and then, so that the old callers go with their lines.
    if (i % 1000 == 0)
      SetCallLogCaller("Tab", QString::number(i));
    Bridge.SetUsbCurrentRequirement(i);
  }
  EXPECT_EQ(CallLogCount(), CallLogLimit);
  EXPECT_EQ(CallLogLine(0).value(Call), QString("SetUsbCurrentRequirement(%1)").arg(beyond));
  EXPECT_EQ(CallLogLine(0).value(Caller), "Tab / 0");
  EXPECT_EQ(LastCall(), QString("SetUsbCurrentRequirement(%1)").arg(CallLogLimit + beyond - 1));
  EXPECT_EQ(CallLogLine(CallLogLimit - 1).value(Caller), "Tab / 100000");
  // There is no line one past the limit, so an empty list comes back.
  EXPECT_TRUE(CallLogLine(CallLogLimit).isEmpty());
}

TEST_F(CallLog, WrapsAFakePutInLaterOnceAndUnwraps)
{
  // Calling LogBridgeCalls again on functions that are already wrapped must not wrap them twice,
  // so each call adds exactly one line.
  LogBridgeCalls();
  Bridge.DllInit();
  EXPECT_EQ(CallLogCount(), 1) << "wrapped twice";
  // Install puts in fresh unwrapped fakes, so the next call goes unlogged until LogBridgeCalls
  // wraps them.
  FakeBridge::Install();
  Bridge.DllInit();
  EXPECT_EQ(CallLogCount(), 1);
  LogBridgeCalls();
  Bridge.DllInit();
  EXPECT_EQ(CallLogCount(), 2);
  EXPECT_EQ(FakeBridge::CallsOf("DllInit").size(), 2u);
  // After unwrapping, the fake still counts its calls, but the log adds no line.
  UnlogBridgeCalls();
  Bridge.DllInit();
  EXPECT_EQ(CallLogCount(), 2);
  EXPECT_EQ(FakeBridge::CallsOf("DllInit").size(), 3u);
}

TEST_F(CallLog, WritesCsvAndTextWithTheirQuoting)
{
  SetCallLogCaller("Tab, \"one\"", "two\nlines");
  Bridge.DllInit();
  SetCallLogAnswer("0", "a\tb\\c");
  // The CSV quotes a field that holds a comma, a quote or a line break, and doubles any quotes
  // inside it; tabs and backslashes pass through unchanged.
  const QStringList csv = CallLogCsv().split("\r\n");
  ASSERT_EQ(csv.size(), 3); // header, line, and the empty text after the last CRLF
  EXPECT_EQ(csv[0], "Time (ms),Tab / button,Call,Result,Code,Status");
  EXPECT_TRUE(csv[1].endsWith(",\"Tab, \"\"one\"\" / two\nlines\",DllInit(),0,0,a\tb\\c"))
      << csv[1].toStdString();
  // The text form is separated by tabs and uses no quoting, so a tab, line break or backslash
  // inside a field is written as \t, \n or \\.
  const QStringList text = CallLogText().split('\n');
  ASSERT_EQ(text.size(), 3);
  EXPECT_TRUE(text[1].endsWith("\tTab, \"one\" / two\\nlines\tDllInit()\t0\t0\ta\\tb\\\\c"))
      << text[1].toStdString();
}

} // namespace
