/*
 * Tests the I2C write, read, stop and bus-scan routines through a fake bridge that records each
 * library call by name with its arguments, and lets a test choose each call's answer or the bytes
 * it fills in. Each routine takes its address, length and speed as texts and converts them before
 * calling the library. It answers a code and a status text. The tests check which texts are
 * refused as NoHEX before any call, which throw a conversion error, and how a result's sign picks
 * OK or FAIL. The scan tests follow the probe order, the step and answer callbacks, and the probe
 * map, and the last test checks how a pasted byte list is split into items.
 */
#include "BridgeCodes.h"
#include "FakeBridge.h"
#include "I2cTransfers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Both outputs start as "old", so a test can tell whether a routine wrote them or emptied them.
struct Answers {
  QString code = "old", status = "old";
};

// Keeps the bytes the library was handed, then answers the given result.
struct SentBytes {
  std::vector<uint8_t> bytes;

  // Argument 1 of the call is the data pointer and argument 2 its count, so the bytes are copied
  // while the call lasts, before the routine's buffer can change.
  FakeBridge::Answer Answer(int32_t result)
  {
    // The answer captures this, so the SentBytes must outlive every call that the fake makes to
    // it.
    return [this, result](const BridgeCall &call) {
      const uint8_t *data = call.Pointer<uint8_t>(1);
      bytes.assign(data, data + call.args.at(2));
      return result;
    };
  }
};

// What the read finds on the bus: the bytes it fills its buffer with, and its result.
void Receives(std::vector<uint8_t> bytes, int32_t result)
{
  // Argument 1 of ReadI2cData is the buffer that the fake fills with these bytes before it answers
  // result, whether that result is a success or a failure.
  FakeBridge::Fills<uint8_t>("ReadI2cData", result, {{1, std::move(bytes)}});
}

// Every entry is preset to text, so a test can see which entries a routine overwrote or emptied.
I2C_Data_Texts Filled(const QString &text)
{
  I2C_Data_Texts data;
  data.fill(text);
  return data;
}

class I2cTransfers : public ::testing::Test {
protected:
  // Each test starts with a freshly installed fake; the loops below call Install again so that
  // each case starts with no recorded calls and no chosen answers.
  void SetUp() override { FakeBridge::Install(); }

  I2C_Data_Texts data;
  Answers out;
};

} // namespace

// Only the low byte of each value is sent: 300 = 256 + 44 gives 44, and $1FF = 511 gives 255. The
// address $1A0 = 416 also reaches the library as its low byte, 160.
TEST_F(I2cTransfers, WriteSendsTheLowByteOfEachEntry)
{
  SentBytes sent;
  FakeBridge::Answers("WriteI2cData", sent.Answer(0));
  data[0] = "1";
  data[1] = "$FF";
  data[2] = "300";
  data[3] = "$1FF";
  Write_I2C_Data("$1A0", data, "4", "100000", out.code, out.status);
  EXPECT_EQ(out.code, "0");
  EXPECT_EQ(out.status, "OK");
  EXPECT_EQ(sent.bytes, std::vector<uint8_t>({1, 255, 44, 255}));
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  const BridgeCall &call = FakeBridge::Calls()[0];
  EXPECT_EQ(call.name, "WriteI2cData");
  // The arguments are address, data, count and speed, in that order, as the assertions below read
  // them.
  EXPECT_EQ(call.args[0], 160);
  EXPECT_EQ(call.args[2], 4);
  EXPECT_EQ(call.args[3], 100000);
}

TEST_F(I2cTransfers, WriteLooksOnlyAtTheFirstNEntries)
{
  // Entry 3 would fail the check, entry 4 the conversion: neither is looked at.
  SentBytes sent;
  FakeBridge::Answers("WriteI2cData", sent.Answer(0));
  data[0] = "7";
  data[1] = "$08";
  data[2] = "-5";
  data[3] = "FF";
  // $186A0 is 100000 in hex, so the speed takes the same $ form as the entries.
  Write_I2C_Data("$50", data, "2", "$186A0", out.code, out.status);
  EXPECT_EQ(out.status, "OK");
  EXPECT_EQ(sent.bytes, std::vector<uint8_t>({7, 8}));
  ASSERT_EQ(FakeBridge::CallsOf("WriteI2cData").size(), 1u);
  EXPECT_EQ(FakeBridge::Calls()[0].args[3], 100000);
}

TEST_F(I2cTransfers, WriteRefusesAnUncheckedEntryWithinTheLength)
{
  // An empty text, a sign, a leading space, a 0x prefix and a name each fail the check that comes
  // before any conversion.
  for (const char *entry : {"", "-5", " 1", "0x1", "Data"}) {
    SCOPED_TRACE(entry);
    FakeBridge::Install();
    data = Filled("1");
    data[1] = entry;
    // Entry 1 is no number, but the entries are all tested before any is converted.
    data[0] = "FF";
    // Length 3 covers entries 0 to 2, so entry 1 lies within it and the whole call is refused with
    // -66 / NoHEX before the library is reached.
    Write_I2C_Data("80", data, "3", "100000", out.code, out.status);
    EXPECT_EQ(out.code, "-66");
    EXPECT_EQ(out.status, "NoHEX");
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

TEST_F(I2cTransfers, RoutinesRefuseUncheckedMainTexts)
{
  const struct {
    const char *address, *length, *speed;
  } cases[] = {
      {"", "1", "100000"},
      {"80", "", "100000"},
      {"80", "1", ""},
      {"Wi2c_Addr", "1", "100000"},
      {"80", "-1", "100000"},
      {"80", "1", "100 kHz"},
      // The length is tested although the address already failed, and no text is converted.
      {"x", "FF", "100000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.length + " / " + c.speed);
    FakeBridge::Install();
    data = Filled("1");
    Write_I2C_Data(c.address, data, c.length, c.speed, out.code, out.status);
    EXPECT_EQ(out.code, "-66");
    EXPECT_EQ(out.status, "NoHEX");

    Answers read;
    data = Filled("9");
    Read_I2C_Data(c.address, c.length, c.speed, data, read.code, read.status);
    EXPECT_EQ(read.code, "-66");
    EXPECT_EQ(read.status, "NoHEX");
    // A refused read empties every entry, not only the first length ones, since the data was
    // preset to 9.
    EXPECT_EQ(data, I2C_Data_Texts());
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

TEST_F(I2cTransfers, LengthsBeyondTheLimitAreRefused)
{
  // $80000000 and $FFFFFFFF convert to negative counts.
  for (const char *length : {"1025", "$7FFFFFFF", "$80000000", "$FFFFFFFF", "2147483647"}) {
    SCOPED_TRACE(length);
    FakeBridge::Install();
    data = Filled("1");
    Write_I2C_Data("80", data, length, "100000", out.code, out.status);
    EXPECT_EQ(out.code, "-66");
    EXPECT_EQ(out.status, "NoHEX");

    Answers read;
    data = Filled("9");
    Read_I2C_Data("80", length, "100000", data, read.code, read.status);
    EXPECT_EQ(read.code, "-66");
    EXPECT_EQ(read.status, "NoHEX");
    EXPECT_EQ(data, I2C_Data_Texts());
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
}

TEST_F(I2cTransfers, TheFullLimitTravelsBothWays)
{
  SentBytes sent;
  FakeBridge::Answers("WriteI2cData", sent.Answer(0));
  data = Filled("$AB");
  Write_I2C_Data("80", data, "1024", "100000", out.code, out.status);
  EXPECT_EQ(out.status, "OK");
  // Each of the 1024 entries is $AB, so the library receives 1024 bytes of 0xAB.
  EXPECT_EQ(sent.bytes, std::vector<uint8_t>(1024, 0xAB));

  std::vector<uint8_t> bytes(1024);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i);
  Receives(bytes, 0);
  // $400 is 1024. Each byte comes back as decimal text, so entry 255 holds 255 and entry 1023
  // holds 1023 mod 256 = 255.
  Read_I2C_Data("80", "$400", "100000", data, out.code, out.status);
  EXPECT_EQ(out.status, "OK");
  EXPECT_EQ(FakeBridge::CallsOf("ReadI2cData").at(0).args[2], 1024);
  EXPECT_EQ(data[0], "0");
  EXPECT_EQ(data[255], "255");
  EXPECT_EQ(data[1023], "255");
}

// A zero length is not refused: both routines still call the library with count 0.
TEST_F(I2cTransfers, LengthZeroCallsTheLibraryWithCountZero)
{
  data = Filled("x");
  Write_I2C_Data("80", data, "0", "100000", out.code, out.status);
  EXPECT_EQ(out.code, "0");
  EXPECT_EQ(out.status, "OK");

  Receives({1, 2}, 0);
  Read_I2C_Data("80", "0", "100000", data, out.code, out.status);
  EXPECT_EQ(out.status, "OK");
  // The data was all x and the fake had bytes to fill, yet every entry ends empty, so a read
  // clears entries past its count as well.
  EXPECT_EQ(data, I2C_Data_Texts());
  ASSERT_EQ(FakeBridge::Calls().size(), 2u);
  EXPECT_EQ(FakeBridge::Calls()[0].args[2], 0);
  EXPECT_EQ(FakeBridge::Calls()[1].args[2], 0);
}

// Each case holds a text that passes the check but is no decimal integer or does not fit 32 bits.
// The address, length, speed and entries are converted in that order, and the first such text is
// the one named.
TEST_F(I2cTransfers, ConversionErrorsComeInTheirOrderAndStopTheCall)
{
  const struct {
    const char *address, *length, *speed, *entry1, *entry2, *named;
  } cases[] = {
      {"FF", "2", "100000", "1", "2", "FF"},
      {"80", "1A", "100000", "1", "2", "1A"},
      // The speed is converted before any entry is tested.
      {"80", "2", "$", "-5", "2", "$"},
      {"80", "2", "100000", "1", "$$1", "$$1"},
      {"80", "2", "100000", "3000000000", "2", "3000000000"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.address) + " / " + c.length + " / " + c.speed);
    FakeBridge::Install();
    data[0] = c.entry1;
    data[1] = c.entry2;
    out = Answers();
    try {
      Write_I2C_Data(c.address, data, c.length, c.speed, out.code, out.status);
      // Reaching this line means the routine returned without throwing.
      ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError &error) {
      EXPECT_EQ(error.Message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(c.named));
    }
    // The outputs were reset to "old", so an empty code and status show that the routine clears
    // its outputs before the conversion throws.
    EXPECT_EQ(out.code, "");
    EXPECT_EQ(out.status, "");
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }

  data = Filled("9");
  // For the read, a speed that is no number throws as well, and the read has already emptied its
  // data when it does.
  EXPECT_THROW(Read_I2C_Data("80", "2", "FF", data, out.code, out.status), EConvertError);
  EXPECT_EQ(data, I2C_Data_Texts());
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

TEST_F(I2cTransfers, ReadFillsTheFirstNEntriesOnSuccess)
{
  data = Filled("old");
  Receives({10, 255, 77}, 0);
  // $1D0 reaches the library as its low byte $D0. Of the 3 bytes filled, only the first 2 are
  // shown, and every other entry is emptied.
  Read_I2C_Data("$1D0", "2", "400000", data, out.code, out.status);
  EXPECT_EQ(out.code, "0");
  EXPECT_EQ(out.status, "OK");
  I2C_Data_Texts expected;
  expected[0] = "10";
  expected[1] = "255";
  EXPECT_EQ(data, expected);
  ASSERT_EQ(FakeBridge::Calls().size(), 1u);
  const BridgeCall &call = FakeBridge::Calls()[0];
  EXPECT_EQ(call.name, "ReadI2cData");
  EXPECT_EQ(call.args[0], 0xD0);
  EXPECT_EQ(call.args[2], 2);
  EXPECT_EQ(call.args[3], 400000);
}

TEST_F(I2cTransfers, ResultsFollowTheSignRule)
{
  const struct {
    int32_t result;
    const char *code, *status;
  } results[] = {{0, "0", "OK"}, {3, "3", "OK"}, {-5, "-5", "FAIL"}, {-1, "-1", "FAIL"}};
  for (const auto &r : results) {
    SCOPED_TRACE(r.code);
    FakeBridge::Install();
    FakeBridge::Answers("WriteI2cData", r.result);
    // The library fills the buffer even when it fails; a failed read shows none of it.
    Receives({1, 2, 3}, r.result);
    // The stop call is given the same result, so a single rule is checked across all three
    // routines.
    FakeBridge::Answers("StopI2cDataTransfer", r.result);

    data = Filled("1");
    Write_I2C_Data("80", data, "3", "100000", out.code, out.status);
    EXPECT_EQ(out.code, r.code);
    EXPECT_EQ(out.status, r.status);

    Read_I2C_Data("80", "3", "100000", data, out.code, out.status);
    EXPECT_EQ(out.code, r.code);
    EXPECT_EQ(out.status, r.status);
    if (r.result < 0) {
      EXPECT_EQ(data, I2C_Data_Texts());
    } else {
      EXPECT_EQ(data[2], "3");
      // Length 3 fills entries 0 to 2, so entry 3 stays empty.
      EXPECT_EQ(data[3], "");
    }

    out = Answers();
    Stop_I2C_DataTransfer(out.code, out.status);
    EXPECT_EQ(out.code, r.code);
    EXPECT_EQ(out.status, r.status);
    ASSERT_EQ(FakeBridge::CallsOf("StopI2cDataTransfer").size(), 1u);
    // The stop routine hands the library no arguments.
    EXPECT_TRUE(FakeBridge::CallsOf("StopI2cDataTransfer")[0].args.empty());
  }
}

TEST_F(I2cTransfers, BytesTheLibraryLeavesUnfilledReadAsZero)
{
  // This answer fills nothing, so the read buffer must start out zeroed for the three entries to
  // read as 0.
  FakeBridge::Answers("ReadI2cData", 0);
  Read_I2C_Data("$50", "3", "100000", data, out.code, out.status);
  EXPECT_EQ(out.status, "OK");
  EXPECT_EQ(data[0], "0");
  EXPECT_EQ(data[1], "0");
  EXPECT_EQ(data[2], "0");
}

TEST_F(I2cTransfers, WriteHandsOverNoStaleBytesPastTheCount)
{
  // The library answers how many bytes past the count are not zero. The full transfer
  // leaves $FF on the stack where the next call's buffer lies.
  ASSERT_EQ(BindBridge(QStringLiteral(INSPECTING_LIBRARY)), QString());
  Write_I2C_Data("$50", Filled("$FF"), "1024", "100000", out.code, out.status);
  EXPECT_EQ(out.code, "0");
  // After the 1024-byte write, a count of 1 answers 0 only if no byte past the first one is
  // nonzero.
  Write_I2C_Data("$50", Filled("$FF"), "1", "100000", out.code, out.status);
  EXPECT_EQ(out.code, "0");
}

namespace {

// A bus where the given addresses acknowledge, one answers the given failure and every other
// address does not acknowledge, whether probed by a write or by a read.
void Bus(std::vector<int> present, int failing = -1, int32_t failure = 0)
{
  // The failing address is tested first, so it answers the failure even when it is also listed as
  // present. The default of -1 matches no address.
  const FakeBridge::Answer answer = [present, failing, failure](const BridgeCall &call) {
    const int address = int(call.args.at(0));
    if (address == failing)
      return failure;
    return std::find(present.begin(), present.end(), address) != present.end()
               ? 0
               : bridge::ErrI2cNoAck;
  };
  FakeBridge::Answers("WriteI2cData", answer);
  FakeBridge::Answers("ReadI2cData", answer);
}

struct ScanAnswers {
  QString found = "old", code = "old", status = "old";
  // The map is value-initialised, which the refusal test compares against after a refused scan.
  I2C_Bus_Map map{};
};

} // namespace

// As i2cdetect: a byte read where a write can harm an EEPROM or a memory module, a write of
// no data everywhere else.
TEST_F(I2cTransfers, ScanReadsAByteWhereAWriteCanHarm)
{
  // $61A80 is 400000, the speed that each probe is checked to receive below.
  Bus({0x48, 0x50, 0x77});
  ScanAnswers scan;
  Scan_I2C_Bus("$61A80", scan.found, scan.map, scan.code, scan.status);
  EXPECT_EQ(scan.found, "$48 $50 $77");
  EXPECT_EQ(scan.code, "0");
  EXPECT_EQ(scan.status, "OK");
  const auto calls = FakeBridge::Calls();
  // One probe is made for each address from I2C_Scan_First to I2C_Scan_Last, in rising order.
  ASSERT_EQ(calls.size(), size_t(I2C_Scan_Last - I2C_Scan_First + 1));
  for (size_t i = 0; i < calls.size(); ++i) {
    const int address = I2C_Scan_First + int(i);
    SCOPED_TRACE(address);
    // Addresses 0x30 to 0x37 and 0x50 to 0x5F are probed by a one-byte read; every other address
    // is probed by a write of zero bytes.
    const bool reads = (address >= 0x30 && address <= 0x37) || (address >= 0x50 && address <= 0x5F);
    EXPECT_EQ(calls[i].name, reads ? "ReadI2cData" : "WriteI2cData");
    EXPECT_EQ(calls[i].args[0], address);
    // Even a zero-byte write hands the library a non-null buffer.
    EXPECT_NE(calls[i].args[1], 0);
    EXPECT_EQ(calls[i].args[2], reads ? 1 : 0);
    EXPECT_EQ(calls[i].args[3], 400000);
  }
  // 0x07 and 0x78 stay NotProbed while 0x08 and 0x77 are probed, so the scan covers 0x08 to 0x77:
  // 0x77 - 0x08 + 1 = 112 probes.
  EXPECT_EQ(scan.map[0x07], I2C_Probe::NotProbed);
  EXPECT_EQ(scan.map[0x08], I2C_Probe::NoAcknowledge);
  EXPECT_EQ(scan.map[0x48], I2C_Probe::Acknowledged);
  EXPECT_EQ(scan.map[0x50], I2C_Probe::Acknowledged);
  EXPECT_EQ(scan.map[0x77], I2C_Probe::Acknowledged);
  EXPECT_EQ(scan.map[0x78], I2C_Probe::NotProbed);
}

TEST_F(I2cTransfers, ScanAnswersTheFirstFailureAndGoesOn)
{
  const struct {
    const char *name;
    int failing;
    int32_t failure;
    const char *code, *status;
  } cases[] = {
      {"nobody there", -1, 0, "0", "OK"},
      {"a failure at 0x20", 0x20, -2, "-2", "FAIL"},
      {"a failed read at 0x33", 0x33, -2, "-2", "FAIL"},
      {"a positive answer acknowledges", 0x20, 3, "0", "OK"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeBridge::Install();
    Bus({0x50}, c.failing, c.failure);
    ScanAnswers scan;
    Scan_I2C_Bus("100000", scan.found, scan.map, scan.code, scan.status);
    EXPECT_EQ(scan.code, c.code);
    EXPECT_EQ(scan.status, c.status);
    // A failure does not shorten the scan: all 112 probes are still made.
    EXPECT_EQ(FakeBridge::Calls().size(), size_t(112));
    EXPECT_EQ(scan.found, c.failure > 0 ? "$20 $50" : "$50");
    // The check on failing > 0 skips the case with no failing address.
    if (c.failing > 0) {
      EXPECT_EQ(scan.map[c.failing], c.failure < 0 ? I2C_Probe::Failed : I2C_Probe::Acknowledged);
    }
  }

  // Every probe failing: the first one's code.
  FakeBridge::Install();
  // Each probe answers one less than the one before (-10, -11, and so on), so a code of -10 proves
  // that the first failure is kept.
  int32_t next = -10;
  const FakeBridge::Answer failing = [&next](const BridgeCall &) { return next--; };
  FakeBridge::Answers("WriteI2cData", failing);
  FakeBridge::Answers("ReadI2cData", failing);
  ScanAnswers scan;
  Scan_I2C_Bus("100000", scan.found, scan.map, scan.code, scan.status);
  EXPECT_EQ(scan.code, "-10");
  EXPECT_EQ(scan.status, "FAIL");
  EXPECT_EQ(scan.found, "");
}

// The step is asked before each probe; the one that answers false ends the scan there, and
// what was probed until then is shown. Each answer is told as soon as its probe has answered.
TEST_F(I2cTransfers, AStepEndsTheScanBetweenTwoProbes)
{
  const struct {
    const char *name;
    int stopAt;
    int failing;
    const char *found, *code, *status;
  } cases[] = {
      {"never", 0x78, -1, "$20 $50", "0", "OK"},
      {"half way", 0x40, -1, "$20", "0", "Stopped"},
      {"half way after a failure", 0x40, 0x30, "$20", "-2", "Stopped"},
      {"before the first probe", 0x08, -1, "", "0", "Stopped"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    FakeBridge::Install();
    Bus({0x20, 0x50}, c.failing, -2);
    std::vector<int> asked, answered;
    ScanAnswers scan;
    // The speed is passed as a number here. The first callback is the step and the second is told
    // each probe's outcome.
    Probe_I2C_Bus(
        100000, scan.found, scan.map, scan.code, scan.status,
        [&](int address) {
          // When the step is asked, the number of library calls equals the number of earlier asks,
          // so the step runs before its probe's call.
          EXPECT_EQ(FakeBridge::Calls().size(), asked.size());
          asked.push_back(address);
          return address < c.stopAt;
        },
        [&](int address, I2C_Probe probe, int32_t result) {
          EXPECT_EQ(FakeBridge::Calls().size(), answered.size() + 1);
          EXPECT_EQ(address, asked.back());
          EXPECT_EQ(probe, scan.map[address]);
          // A failing address answers -2, an acknowledged one 0, and any other answers the -5 that
          // Bus gives for no acknowledgement.
          EXPECT_EQ(result, address == c.failing ? -2 : probe == I2C_Probe::Acknowledged ? 0 : -5);
          answered.push_back(address);
        });
    EXPECT_EQ(scan.found, c.found);
    EXPECT_EQ(scan.code, c.code);
    EXPECT_EQ(scan.status, c.status);
    // For stopAt 0x40 this gives 0x40 - 0x08 = 56 probes. For 0x78 it is capped at I2C_Scan_Last +
    // 1, giving 112.
    const int probed = std::min(c.stopAt, I2C_Scan_Last + 1) - I2C_Scan_First;
    EXPECT_EQ(FakeBridge::Calls().size(), size_t(probed));
    // When the step ends the scan, it was asked once more than there were probes. When the scan
    // runs to its end, it was asked exactly 112 times.
    EXPECT_EQ(asked.size(), size_t(std::min(probed + 1, 112)));
    EXPECT_EQ(answered.size(), size_t(probed));
    // Exactly the probed addresses leave NotProbed, so a stopped scan leaves the remaining
    // addresses untouched.
    for (int address = 0; address < I2C_Address_Count; ++address)
      EXPECT_EQ(scan.map[address] == I2C_Probe::NotProbed,
                address < I2C_Scan_First || address >= I2C_Scan_First + probed)
          << address;
  }
}

TEST_F(I2cTransfers, ScanRefusesAnUncheckedSpeed)
{
  for (const char *speed : {"", "100 kHz", "-1", "Rec_Bus_Speed"}) {
    SCOPED_TRACE(speed);
    FakeBridge::Install();
    ScanAnswers scan;
    // The map is preset to Failed, so the check below shows that a refused speed resets every
    // entry.
    scan.map.fill(I2C_Probe::Failed);
    Scan_I2C_Bus(speed, scan.found, scan.map, scan.code, scan.status);
    EXPECT_EQ(scan.code, "-66");
    EXPECT_EQ(scan.status, "NoHEX");
    EXPECT_EQ(scan.found, "");
    EXPECT_EQ(scan.map, I2C_Bus_Map{});
    EXPECT_TRUE(FakeBridge::Calls().empty());
  }
  FakeBridge::Install();
  ScanAnswers scan;
  // FF passes the check but is no decimal number, so the scan throws before its first probe.
  EXPECT_THROW(Scan_I2C_Bus("FF", scan.found, scan.map, scan.code, scan.status), EConvertError);
  EXPECT_TRUE(FakeBridge::Calls().empty());
}

// A list pasted from a datasheet, a terminal or an i2ctransfer line.
TEST(ByteListItems, TakesWhatPeopleCopy)
{
  // Ten million digits with no separator, used to check that nothing past the rows left is read
  // and that a long item is cut short in its refusal.
  const QString huge(10'000'000, u'1');
  const struct {
    const char *name;
    QString list;
    qsizetype most;
    QStringList items;
    const char *refusal; // its start; empty when the list is taken
  } cases[] = {
      {"spaces, i2ctransfer hex", "0x12 0x34 0X5a", 1024, {"$12", "$34", "$5a"}, ""},
      {"commas, tabs and new lines",
       "1, 2,3 ,$FF\t7\r\n8\n",
       1024,
       {"1", "2", "3", "$FF", "7", "8"},
       ""},
      {"no-break, thin, narrow and ideographic spaces",
       QStringLiteral("0x12\u00A00x34\u20095\u202F6\u30007"),
       1024,
       {"$12", "$34", "5", "6", "7"},
       ""},
      {"an i2ctransfer line", "w3@0x50 0x12 0x34 0x56 r2@0x50", 1024, {"$12", "$34", "$56"}, ""},
      {"messages in every form", "w1@80 1 r? W2@0X48 r2 w10", 1024, {"1"}, ""},
      {"a whole command line",
       "i2ctransfer -y 1 w3@0x50 0x00 0x10 0x20",
       1024,
       {"$00", "$10", "$20"},
       ""},
      {"its path, options alone and together, a bus name",
       "/usr/sbin/i2ctransfer -f -yv -a i2c-3 w1@0x50 7 r1",
       1024,
       {"7"},
       ""},
      {"options and the bus without the name", "-y 1 w2@0x50 0x00 0x10", 1024, {"$00", "$10"}, ""},
      {"the bus alone", "1 w1@0x50 9", 1024, {"9"}, ""},
      {"a negative number is no option", "-5 1 r1", 1024, {"-5", "1"}, ""},
      {"an option a transfer does not take",
       "i2ctransfer -h",
       1024,
       {},
       "Nothing pasted: the i2ctransfer option \"-h\" is none of -y, -f, -v, -a"},
      {"a long option",
       "-y --help 1 w1@0x50 1",
       1024,
       {},
       "Nothing pasted: the i2ctransfer option"},
      {"no bus",
       "i2ctransfer -y w1@0x50 1",
       1024,
       {},
       "Nothing pasted: the i2ctransfer line names no bus"},
      {"no message",
       "i2ctransfer -y 1",
       1024,
       {},
       "Nothing pasted: the i2ctransfer line holds no message"},
      {"something before the name",
       "sudo i2ctransfer -y 1 w1@0x50 1",
       1024,
       {},
       "Nothing pasted: \"sudo\" stands before i2ctransfer"},
      {"something else before the messages",
       "i2ctransfer -y 1 2 w1@0x50 1",
       1024,
       {},
       "Nothing pasted: \"2\" is neither i2ctransfer, its option -y, -f, -v or -a, nor the bus"},
      {"anything else as it is", "-5 x 0x 255 $FF", 1024, {"-5", "x", "$", "255", "$FF"}, ""},
      {"only separators", QStringLiteral(" ,\n\u00A0"), 1024, {}, ""},
      {"the rows left", "1 2 3 4", 3, {"1", "2", "3"}, ""},
      {"past the rows left nothing is read", "1 2 3 " + huge, 3, {"1", "2", "3"}, ""},
      {"longer than a byte's text",
       "1 0x1234 2",
       1024,
       {},
       "Nothing pasted: item 2, \"0x1234\", is longer than a byte's text such as 255 or $FF"},
      {"a leading zero too many", "$0FF", 1024, {}, "Nothing pasted: item 1, \"$0FF\""},
      {"ten megabytes without a separator",
       huge,
       1024,
       {},
       "Nothing pasted: item 1, \"1111111111111111\u2026\""},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QString refusal = "old";
    // The items are capped at most, and refusal is always written: emptied when the list is taken,
    // or set to a message when it is not.
    EXPECT_EQ(Byte_List_Items(c.list, c.most, refusal), c.items);
    EXPECT_TRUE(*c.refusal ? refusal.startsWith(QString::fromUtf8(c.refusal)) : refusal.isEmpty())
        << refusal.toStdString();
    // Every refusal fits 120 characters; the ten-megabyte item is shown as 16 digits and an
    // ellipsis.
    EXPECT_LE(refusal.size(), 120);
  }
}
