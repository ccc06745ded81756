// The virtual chip under any sequence of its 53 calls with any arguments. Buffers are heap
// blocks of exactly the sizes the contract gives (51, 53, 21 and 17 bytes, 4 UTF-16 units,
// 3 readings, three 4-byte pin arrays, 1024 I2C bytes), so that ASan sees any access beyond
// them. Every answer must be one of the documented codes, and what the chip reports must stay
// within its documented ranges, whatever was refused before.
#include "ChipModel.h"
#include "FuzzCheck.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

// Points at the current input's provider: it is set at the start of each run and cleared at its
// end, so Int, Byte and OrNull may only be called inside a run.
FuzzedDataProvider *input = nullptr;

// Values at the edges of the chip's ranges more often than plain random ones.
int32_t Int()
{
  // Thirty edges: a pick below 60 takes edges[pick % 30], so each edge has two of the 256 picks
  // and about a quarter of draws land on one; pick 35, for example, gives edges[5] = 4. Once the
  // data is used up, the provider answers 0, which gives -1.
  static const int32_t edges[] = {
      -1,   0,     1,       2,       3,      4,       5,    7,    8,         31,
      32,   127,   128,     255,     256,    500,     501,  1023, 1024,      1025,
      9999, 10000, 1000000, 1000001, 0xFFFF, 0x10000, 0x48, 0x50, INT32_MIN, INT32_MAX};
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  if (pick < 2 * std::size(edges))
    return edges[pick % std::size(edges)];
  return input->ConsumeIntegral<int32_t>();
}

uint8_t Byte()
{
  // Half of the picks give 0 to 5 (pick 13 gives 1), the next 32 give 0x50 for odd and 0x48 for
  // even picks, and the rest draw a fresh byte.
  const uint8_t pick = input->ConsumeIntegral<uint8_t>();
  if (pick < 128)
    return pick % 6;
  if (pick < 160)
    return pick % 2 ? 0x50 : 0x48;
  return input->ConsumeIntegral<uint8_t>();
}

// The panel never passes a null buffer, but the chip must refuse one rather than crash.
template <typename T> T *OrNull(T *buffer)
{
  // About one call in 32 passes null instead of the block.
  return input->ConsumeIntegralInRange(0, 31) == 0 ? nullptr : buffer;
}

bool Known(int32_t result)
{
  // Any non-negative result counts as known; a negative one counts only if it is one of the four
  // error codes.
  return result >= 0 || result == sim::ErrNotInitialised || result == sim::ErrCommandFailed ||
         result == sim::ErrInvalidParameter || result == sim::ErrI2cNoAck;
}

// A getter's answer: an error, or a value in its range.
void InRange(int32_t result, int32_t low, int32_t high)
{
  // An error passes unchecked; only a successful answer must lie in [low, high].
  CHECK(result < 0 || (result >= low && result <= high));
}

// A string reader leaves a terminated text of at most `length` characters.
void Terminated(int32_t result, const uint8_t *buffer, int length)
{
  // Reads buffer[length], so the block must hold length + 1 bytes; callers pass the block itself,
  // never the possibly null pointer given to the chip, and only an Ok answer is checked.
  if (result == sim::Ok)
    CHECK(buffer[length] == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FuzzedDataProvider provider(data, size);
  input = &provider;
  // One chip per input, so that every run starts from power-up and reproduces alone.
  sim::ChipModel chip;
  // The blocks live for the whole input, so what one call writes is still there for later ones.
  auto manufacturer = std::make_unique<uint8_t[]>(bridge::ManufacturerBytes);
  auto descriptor = std::make_unique<uint8_t[]>(bridge::DescriptorBytes);
  auto serial = std::make_unique<uint8_t[]>(bridge::SerialNumberBytes);
  auto factorySerial = std::make_unique<uint8_t[]>(bridge::FactorySerialNumberBytes);
  auto firmware = std::make_unique<char16_t[]>(bridge::VersionUnits);
  auto hardware = std::make_unique<char16_t[]>(bridge::VersionUnits);
  auto adc = std::make_unique<uint16_t[]>(bridge::AdcChannels);
  auto designations = std::make_unique<uint8_t[]>(bridge::PinCount);
  auto directions = std::make_unique<uint8_t[]>(bridge::PinCount);
  auto values = std::make_unique<uint8_t[]>(bridge::PinCount);
  auto i2c = std::make_unique<uint8_t[]>(bridge::I2cTransferMax);
  // Whether DllInit has run in this input; until it has, every call must be refused with
  // ErrNotInitialised.
  bool started = false;

  // At most 256 calls per input, fewer when the data runs out first.
  for (int step = 0; step < 256 && provider.remaining_bytes() > 0; ++step) {
    // One of the 53 calls; 52 falls to the default, StopI2cDataTransfer.
    const int which = provider.ConsumeIntegralInRange(0, 52);
    int32_t r = 0;
    switch (which) {
    case 0:
      r = chip.DllInit();
      CHECK(r == sim::Ok);
      started = true;
      // Skips the shared checks below, since the answer is already known to be Ok.
      continue;
    case 1:
      InRange(r = chip.GetUsbVid(), sim::UsbIdMin, sim::UsbIdMax);
      break;
    case 2:
      InRange(r = chip.GetUsbPid(), sim::UsbIdMin, sim::UsbIdMax);
      break;
    case 3: {
      // Drawn in its own statement because the order in which function arguments are evaluated is
      // unspecified; this keeps the draw order, and with it the reproduction of an input, fixed.
      // The same holds for the other cases that take two or three values.
      const int32_t vid = Int();
      r = chip.SetUsbVidPid(vid, Int());
      break;
    }
    case 4:
      InRange(r = chip.GetUsbPowerSource(), 0, 1);
      break;
    case 5:
      r = chip.SetUsbPowerSource(Int());
      break;
    case 6:
      InRange(r = chip.GetUsbRemoteWakeupEnable(), 0, 1);
      break;
    case 7:
      r = chip.SetUsbRemoteWakeupEnable(Byte());
      break;
    case 8:
      InRange(r = chip.GetUsbCurrentRequirement(), 0, sim::CurrentMaxMilliamps);
      break;
    case 9:
      r = chip.SetUsbCurrentRequirement(Int());
      break;
    case 10:
      InRange(r = chip.GetSerialNumberEnumerationEnable(), 0, 1);
      break;
    case 11:
      r = chip.SetSerialNumberEnumerationEnable(Byte());
      break;
    case 12:
      // A successful answer must be exactly 1.
      InRange(r = chip.GetConnectionStatus(), 1, 1);
      break;
    case 13:
      InRange(r = chip.GetDevCount(), 1, 1);
      break;
    case 14:
      r = chip.GetUsbStringManufacturer(OrNull(manufacturer.get()));
      Terminated(r, manufacturer.get(), sim::ManufacturerLength);
      break;
    case 15:
      r = chip.GetUsbStringDescriptor(OrNull(descriptor.get()));
      Terminated(r, descriptor.get(), sim::DescriptorLength);
      break;
    case 16:
      r = chip.GetSerialNumber(OrNull(serial.get()));
      Terminated(r, serial.get(), sim::SerialLength);
      break;
    case 17:
      r = chip.GetFactorySerialNumber(OrNull(factorySerial.get()));
      Terminated(r, factorySerial.get(), sim::FactorySerialLength);
      break;
    case 18:
      // The version readers have no content check; the block of exactly VersionUnits units lets
      // ASan catch a write past it.
      r = chip.GetFirmwareVersion(OrNull(firmware.get()));
      break;
    case 19:
      r = chip.GetHardwareVersion(OrNull(hardware.get()));
      break;
    case 20:
      InRange(r = chip.GetInterruptPinMode(Int()), 0, sim::InterruptModeMax);
      break;
    case 21: {
      const int32_t selector = Int();
      r = chip.SetInterruptPinMode(selector, Int());
      break;
    }
    case 22:
      InRange(r = chip.GetClockPinDividerValue(Int()), sim::ClockDividerMin, sim::ClockDividerMax);
      break;
    case 23:
      InRange(r = chip.GetClockPinDutyCycle(Int()), 0, sim::DutyCycleMax);
      break;
    case 24: {
      const int32_t selector = Int(), divider = Int();
      r = chip.SetClockPinConfiguration(selector, divider, Int());
      break;
    }
    case 25:
      // Only the designations pointer may be null here; a successful answer is then checked pin by
      // pin.
      r = chip.GetGpPinConfiguration(Byte(), OrNull(designations.get()), directions.get(),
                                     values.get());
      if (r == sim::Ok)
        for (int pin = 0; pin < sim::PinCount; ++pin) {
          // Each pin has its own maximum designation, taken from DesignationMax.
          CHECK(designations[pin] <= sim::DesignationMax[pin]);
          CHECK(directions[pin] <= 1 && values[pin] <= 1);
        }
      break;
    case 26:
      // Fresh Byte draws for all three arrays, so many entries fall in 0 to 5 or are one of the
      // two addresses.
      for (auto *field : {designations.get(), directions.get(), values.get()})
        for (int pin = 0; pin < sim::PinCount; ++pin)
          field[pin] = Byte();
      // Here directions is the pointer that may be null, where case 25 offers designations.
      r = chip.SetGpPinConfiguration(Byte(), designations.get(), OrNull(directions.get()),
                                     values.get());
      break;
    case 27: {
      const uint8_t selector = Byte();
      InRange(r = chip.GetGpPinDirection(selector, Byte()), 0, 1);
      break;
    }
    case 28: {
      const uint8_t selector = Byte(), pin = Byte();
      r = chip.SetGpPinDirection(selector, pin, Byte());
      break;
    }
    case 29:
      InRange(r = chip.GetDacVoltageReference(), 0, sim::ReferenceMax);
      break;
    case 30: {
      const int32_t selector = Int();
      r = chip.SetDacVoltageReference(selector, Int());
      break;
    }
    case 31:
      InRange(r = chip.GetDacValue(), 0, sim::DacValueMax);
      break;
    case 32: {
      const int32_t selector = Int();
      r = chip.SetDacValue(selector, Int());
      break;
    }
    case 33:
      InRange(r = chip.GetAdcVoltageReference(), 0, sim::ReferenceMax);
      break;
    case 34: {
      const int32_t selector = Int();
      r = chip.SetAdcVoltageReference(selector, Int());
      break;
    }
    case 35:
      InRange(r = chip.GetInitialPinValueLedUartTx(), 0, 1);
      break;
    case 36:
      r = chip.SetInitialPinValueLedUartTx(Int());
      break;
    case 37:
      InRange(r = chip.GetInitialPinValueLedUartRx(), 0, 1);
      break;
    case 38:
      r = chip.SetInitialPinValueLedUartRx(Int());
      break;
    case 39:
      InRange(r = chip.GetInitialPinValueLedI2c(), 0, 1);
      break;
    case 40:
      r = chip.SetInitialPinValueLedI2c(Int());
      break;
    case 41:
      InRange(r = chip.GetInitialPinValueSspnd(), 0, 1);
      break;
    case 42:
      r = chip.SetInitialPinValueSspnd(Int());
      break;
    case 43:
      InRange(r = chip.GetInitialPinValueUsbcfg(), 0, 1);
      break;
    case 44:
      r = chip.SetInitialPinValueUsbcfg(Int());
      break;
    case 45:
      InRange(r = chip.ResetDevice(), 0, 0);
      break;
    case 46:
      InRange(r = chip.GetAdcData(OrNull(adc.get())), 0, 0);
      if (r == sim::Ok)
        for (int channel = 0; channel < 3; ++channel)
          CHECK(adc[channel] <= sim::AdcCodeMax);
      break;
    case 47:
      InRange(r = chip.ClearInterruptPinState(), 0, 0);
      break;
    case 48:
      InRange(r = chip.ReadGpioPinValue(Byte()), 0, 1);
      break;
    case 49: {
      const uint8_t pin = Byte();
      InRange(r = chip.WriteGpioPinValue(pin, Byte()), 0, 0);
      break;
    }
    case 50:
    case 51: {
      const uint8_t address = Byte();
      const int32_t count = Int(), speed = Int();
      // A write draws 0 to I2cTransferMax bytes into the block; bytes past them keep what earlier
      // steps left.
      if (which == 50) {
        for (size_t i = 0, n = provider.ConsumeIntegralInRange<size_t>(0, bridge::I2cTransferMax);
             i < n; ++i)
          i2c[i] = provider.ConsumeIntegral<uint8_t>();
        InRange(r = chip.WriteI2cData(address, OrNull(i2c.get()), count, speed), 0, 0);
      } else {
        InRange(r = chip.ReadI2cData(address, OrNull(i2c.get()), count, speed), 0, 0);
        // A successful read from the sensor address must alternate the pattern: even indexes hold
        // SensorPattern[0] and odd ones hold SensorPattern[1].
        if (r == sim::Ok && address == sim::SensorAddress)
          for (int32_t i = 0; i < count; ++i)
            CHECK(i2c[i] == sim::SensorPattern[i % 2]);
      }
      // Narrower than Known: ErrCommandFailed is allowed only for the write.
      CHECK(r == sim::Ok || r == sim::ErrNotInitialised || r == sim::ErrInvalidParameter ||
            r == sim::ErrI2cNoAck || (which == 50 && r == sim::ErrCommandFailed));
      break;
    }
    default:
      InRange(r = chip.StopI2cDataTransfer(), 0, 0);
      break;
    }
    // Every answer, getter or setter, must be one of the known codes.
    CHECK(Known(r));
    // Until DllInit has run, each call must answer ErrNotInitialised; once started is true, this
    // check holds for any answer.
    CHECK(started || r == sim::ErrNotInitialised);
  }
  // Cleared so that no pointer to the destroyed provider outlives the run.
  input = nullptr;
  return 0;
}
