// The built virtual chip through the production binding: one round trip per area. The chip is
// one instance per process, so each test sets what it reads.
#include "Bridge.h"
#include "SimCodes.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Every test binds the built virtual chip afresh and initialises it before its own round trip,
// because the chip keeps its state between tests in one process.
class SimLibrary : public ::testing::Test {
protected:
  void SetUp() override
  {
    ASSERT_EQ(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    ASSERT_EQ(Bridge.DllInit(), sim::Ok);
  }
};

} // namespace

TEST_F(SimLibrary, VidPidRoundTrip)
{
  ASSERT_EQ(Bridge.SetUsbVidPid(0x1A2, 0xB3), sim::Ok);
  EXPECT_EQ(Bridge.GetUsbVid(), 0x1A2);
  EXPECT_EQ(Bridge.GetUsbPid(), 0xB3);
  // A refused pair leaves the earlier one in place: the zero vendor ID is rejected with
  // ErrInvalidParameter, and the VID read afterwards is still 0x1A2.
  EXPECT_EQ(Bridge.SetUsbVidPid(0, 0xB3), sim::ErrInvalidParameter);
  EXPECT_EQ(Bridge.GetUsbVid(), 0x1A2);
}

TEST_F(SimLibrary, GpConfigurationRoundTripInTheCurrentBank)
{
  std::array<uint8_t, 4> designations = {1, 4, 0, 2}, directions = {0, 0, 1, 0},
                         values = {0, 0, 0, 1};
  ASSERT_EQ(Bridge.SetGpPinConfiguration(sim::CurrentBank, designations.data(), directions.data(),
                                         values.data()),
            sim::Ok);
  std::array<uint8_t, 12> read; // one block, as the panel hands it over
  read.fill(0xEE);
  // The three output pointers land at offsets 0, 4 and 8 of one array, so designations, directions
  // and values come back in that order, four bytes each.
  ASSERT_EQ(
      Bridge.GetGpPinConfiguration(sim::CurrentBank, read.data(), read.data() + 4, read.data() + 8),
      sim::Ok);
  EXPECT_EQ(read, (std::array<uint8_t, 12>{1, 4, 0, 2, 0, 0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(SimLibrary, MemoryAt0x50RoundTrip)
{
  std::array<uint8_t, 1024> buffer{};
  buffer[0] = 0x20;
  buffer[1] = 0xCA;
  buffer[2] = 0xFE;
  // The leading byte sets the memory's pointer to 0x20 and the two bytes after it are stored
  // there; the one-byte write that follows only moves the pointer back, so the read starts at
  // 0x20.
  ASSERT_EQ(Bridge.WriteI2cData(0x50, buffer.data(), 3, 100000), sim::Ok);
  ASSERT_EQ(Bridge.WriteI2cData(0x50, buffer.data(), 1, 100000), sim::Ok); // pointer back to 0x20
  buffer.fill(0);
  ASSERT_EQ(Bridge.ReadI2cData(0x50, buffer.data(), 2, 100000), sim::Ok);
  EXPECT_EQ(buffer[0], 0xCA);
  EXPECT_EQ(buffer[1], 0xFE);
}

TEST_F(SimLibrary, ProbeOfAnEmptyAddressIsNotAcknowledged)
{
  std::array<uint8_t, 1024> buffer{};
  // A zero-length write works as a probe: only an address that has a slave, such as 0x50,
  // acknowledges it.
  EXPECT_EQ(Bridge.WriteI2cData(0x23, buffer.data(), 0, 100000), sim::ErrI2cNoAck);
  EXPECT_EQ(Bridge.WriteI2cData(0x50, buffer.data(), 0, 100000), sim::Ok);
}

TEST_F(SimLibrary, AdcReadingsFollowTheReference)
{
  std::array<uint8_t, 4> designations = {0, 2, 2, 2}, zeros = {};
  ASSERT_EQ(Bridge.SetGpPinConfiguration(sim::CurrentBank, designations.data(), zeros.data(),
                                         zeros.data()),
            sim::Ok);
  std::array<uint16_t, 3> atVdd{}, at4V{};
  // The same pin designations are read under two references, so the three readings change only
  // because the reference changes.
  ASSERT_EQ(Bridge.SetAdcVoltageReference(sim::CurrentBank, 0), sim::Ok);
  ASSERT_EQ(Bridge.GetAdcData(atVdd.data()), sim::Ok);
  ASSERT_EQ(Bridge.SetAdcVoltageReference(sim::CurrentBank, 3), sim::Ok);
  ASSERT_EQ(Bridge.GetAdcData(at4V.data()), sim::Ok);
  EXPECT_EQ(atVdd, (std::array<uint16_t, 3>{232, 465, 698}));
  EXPECT_EQ(at4V, (std::array<uint16_t, 3>{187, 375, 562}));
}
