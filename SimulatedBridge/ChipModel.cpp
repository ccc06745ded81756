// The virtual chip model. Every method checks the start first, then its arguments, and
// changes nothing unless all of them are valid.
#include "ChipModel.h"

#include <algorithm>
#include <cstring>

namespace sim {

// Memory starts erased, while stored_, both banks and the sensor take their member defaults, so
// the stored and current banks begin equal.
ChipModel::ChipModel()
{
  memory_.fill(MemoryErased);
}

int32_t ChipModel::ValueIfStarted(int32_t setting) const
{
  return initialised_ ? setting : ErrNotInitialised;
}

// The start check comes before the range check, so an unstarted call with a bad value answers
// ErrNotInitialised; the setting changes only when both pass.
int32_t ChipModel::Store(int32_t &setting, int32_t value, int32_t low, int32_t high)
{
  if (!initialised_)
    return ErrNotInitialised;
  if (!InRange(value, low, high))
    return ErrInvalidParameter;
  setting = value;
  return Ok;
}

// Callers index banks_ with the selector directly, so this check is what keeps that index to the
// two banks.
int32_t ChipModel::CheckSelector(int32_t selector) const
{
  if (!initialised_)
    return ErrNotInitialised;
  return selector == StoredBank || selector == CurrentBank ? Ok : ErrInvalidParameter;
}

// Writes the text, cut to length, and zeros up to and including byte `length`, so that a
// buffer the caller did not clear shows the text alone.
int32_t ChipModel::ReadString(uint8_t *buffer, const char *text, int length) const
{
  if (!initialised_)
    return ErrNotInitialised;
  if (!buffer)
    return ErrInvalidParameter;
  // E.g. a 20-character text with length 16 copies 16 bytes after zeroing bytes 0 to 16, so the
  // caller's buffer must hold length + 1 bytes; zeroing first keeps the copied text intact.
  const size_t used = std::min(std::strlen(text), static_cast<size_t>(length));
  std::fill(buffer, buffer + length + 1, 0);
  std::memcpy(buffer, text, used);
  return Ok;
}

// All VersionUnits units are copied as they stand, terminator included, so the buffer must hold
// that many.
int32_t ChipModel::ReadVersion(char16_t *buffer,
                               const std::array<char16_t, VersionUnits> &version) const
{
  if (!initialised_)
    return ErrNotInitialised;
  if (!buffer)
    return ErrInvalidParameter;
  std::copy(version.begin(), version.end(), buffer);
  return Ok;
}

// Every argument is checked before the address, so a bad argument to an absent slave answers
// ErrInvalidParameter; a valid transfer to any address but the memory and the sensor answers
// ErrI2cNoAck. Null data passes only with a count of 0.
int32_t ChipModel::CheckTransfer(uint8_t address, const uint8_t *data, int32_t count,
                                 int32_t speed) const
{
  if (!initialised_)
    return ErrNotInitialised;
  if (address > I2cAddressMax || !InRange(speed, I2cSpeedMin, I2cSpeedMax) ||
      !InRange(count, 0, I2cCountMax) || (count > 0 && !data))
    return ErrInvalidParameter;
  return address == MemoryAddress || address == SensorAddress ? Ok : ErrI2cNoAck;
}

// Start and presence.

int32_t ChipModel::DllInit()
{
  // Only raises the flag: starting again resets no setting, memory or pointer.
  initialised_ = true;
  return Ok;
}

int32_t ChipModel::GetConnectionStatus()
{
  return ValueIfStarted(1);
}

int32_t ChipModel::GetDevCount()
{
  return ValueIfStarted(1);
}

// USB identity and power settings.

int32_t ChipModel::GetUsbVid()
{
  return ValueIfStarted(stored_.vid);
}

int32_t ChipModel::GetUsbPid()
{
  return ValueIfStarted(stored_.pid);
}

// Both ids are checked before either is stored, so one bad id leaves both unchanged.
int32_t ChipModel::SetUsbVidPid(int32_t vid, int32_t pid)
{
  if (!initialised_)
    return ErrNotInitialised;
  if (!InRange(vid, UsbIdMin, UsbIdMax) || !InRange(pid, UsbIdMin, UsbIdMax))
    return ErrInvalidParameter;
  stored_.vid = vid;
  stored_.pid = pid;
  return Ok;
}

int32_t ChipModel::GetUsbPowerSource()
{
  return ValueIfStarted(stored_.powerSource);
}

int32_t ChipModel::SetUsbPowerSource(int32_t source)
{
  return Store(stored_.powerSource, source, 0, 1);
}

int32_t ChipModel::GetUsbRemoteWakeupEnable()
{
  return ValueIfStarted(stored_.remoteWakeup);
}

int32_t ChipModel::SetUsbRemoteWakeupEnable(uint8_t enable)
{
  return Store(stored_.remoteWakeup, enable, 0, 1);
}

int32_t ChipModel::GetUsbCurrentRequirement()
{
  return ValueIfStarted(stored_.current);
}

int32_t ChipModel::SetUsbCurrentRequirement(int32_t current)
{
  return Store(stored_.current, current, 0, CurrentMaxMilliamps);
}

int32_t ChipModel::GetSerialNumberEnumerationEnable()
{
  return ValueIfStarted(stored_.serialEnumeration);
}

int32_t ChipModel::SetSerialNumberEnumerationEnable(uint8_t enable)
{
  return Store(stored_.serialEnumeration, enable, 0, 1);
}

// Identity strings and versions.

int32_t ChipModel::GetUsbStringManufacturer(uint8_t *buffer)
{
  return ReadString(buffer, Manufacturer, ManufacturerLength);
}

int32_t ChipModel::GetUsbStringDescriptor(uint8_t *buffer)
{
  return ReadString(buffer, Descriptor, DescriptorLength);
}

int32_t ChipModel::GetSerialNumber(uint8_t *buffer)
{
  return ReadString(buffer, Serial, SerialLength);
}

int32_t ChipModel::GetFactorySerialNumber(uint8_t *buffer)
{
  return ReadString(buffer, FactorySerial, FactorySerialLength);
}

int32_t ChipModel::GetFirmwareVersion(char16_t *buffer)
{
  return ReadVersion(buffer, FirmwareVersion);
}

int32_t ChipModel::GetHardwareVersion(char16_t *buffer)
{
  return ReadVersion(buffer, HardwareVersion);
}

// Interrupt pin and clock output.

int32_t ChipModel::GetInterruptPinMode(int32_t selector)
{
  // The selector picks the bank; the stored bank is the one ResetDevice copies into the current
  // one.
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : banks_[selector].interruptMode;
}

int32_t ChipModel::SetInterruptPinMode(int32_t selector, int32_t mode)
{
  const int32_t checked = CheckSelector(selector);
  // Store repeats the start check that already passed, so it adds only the range check.
  return checked != Ok ? checked : Store(banks_[selector].interruptMode, mode, 0, InterruptModeMax);
}

int32_t ChipModel::GetClockPinDividerValue(int32_t selector)
{
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : banks_[selector].clockDivider;
}

int32_t ChipModel::GetClockPinDutyCycle(int32_t selector)
{
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : banks_[selector].dutyCycle;
}

int32_t ChipModel::SetClockPinConfiguration(int32_t selector, int32_t divider, int32_t dutyCycle)
{
  const int32_t checked = CheckSelector(selector);
  if (checked != Ok)
    return checked;
  // Divider and duty cycle are checked together, so a bad duty cycle leaves the divider unchanged
  // as well.
  if (!InRange(divider, ClockDividerMin, ClockDividerMax) || !InRange(dutyCycle, 0, DutyCycleMax))
    return ErrInvalidParameter;
  banks_[selector].clockDivider = divider;
  banks_[selector].dutyCycle = dutyCycle;
  return Ok;
}

// GP pins.

int32_t ChipModel::GetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                         uint8_t *directions, uint8_t *values)
{
  const int32_t checked = CheckSelector(selector);
  if (checked != Ok)
    return checked;
  if (!designations || !directions || !values)
    return ErrInvalidParameter;
  const Bank &bank = banks_[selector];
  // Each array receives PinCount bytes, pin GP0 first.
  std::copy(bank.designations.begin(), bank.designations.end(), designations);
  std::copy(bank.directions.begin(), bank.directions.end(), directions);
  std::copy(bank.values.begin(), bank.values.end(), values);
  return Ok;
}

int32_t ChipModel::SetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                         uint8_t *directions, uint8_t *values)
{
  const int32_t checked = CheckSelector(selector);
  if (checked != Ok)
    return checked;
  if (!designations || !directions || !values)
    return ErrInvalidParameter;
  // Every pin is checked before any copy, so one bad entry leaves the whole bank as it was;
  // DesignationMax gives each pin its own limit.
  for (size_t pin = 0; pin < PinCount; ++pin)
    if (designations[pin] > DesignationMax[pin] || !IsBit(directions[pin]) || !IsBit(values[pin]))
      return ErrInvalidParameter;
  Bank &bank = banks_[selector];
  std::copy(designations, designations + PinCount, bank.designations.begin());
  std::copy(directions, directions + PinCount, bank.directions.begin());
  std::copy(values, values + PinCount, bank.values.begin());
  return Ok;
}

int32_t ChipModel::GetGpPinDirection(uint8_t selector, uint8_t pin)
{
  const int32_t checked = CheckSelector(selector);
  if (checked != Ok)
    return checked;
  // A valid pin answers its stored direction, 0 for output or 1 for input.
  return pin < PinCount ? banks_[selector].directions[pin] : ErrInvalidParameter;
}

int32_t ChipModel::SetGpPinDirection(uint8_t selector, uint8_t pin, uint8_t direction)
{
  const int32_t checked = CheckSelector(selector);
  if (checked != Ok)
    return checked;
  if (pin >= PinCount || !IsBit(direction))
    return ErrInvalidParameter;
  banks_[selector].directions[pin] = direction;
  return Ok;
}

// DAC and ADC references and the DAC value: getters read the current settings.

int32_t ChipModel::GetDacVoltageReference()
{
  // The getter takes no selector and reads only the current bank, so a value set on the stored
  // bank shows here only after ResetDevice.
  return ValueIfStarted(banks_[CurrentBank].dacReference);
}

int32_t ChipModel::SetDacVoltageReference(int32_t selector, int32_t reference)
{
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : Store(banks_[selector].dacReference, reference, 0, ReferenceMax);
}

int32_t ChipModel::GetDacValue()
{
  return ValueIfStarted(banks_[CurrentBank].dacValue);
}

int32_t ChipModel::SetDacValue(int32_t selector, int32_t value)
{
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : Store(banks_[selector].dacValue, value, 0, DacValueMax);
}

int32_t ChipModel::GetAdcVoltageReference()
{
  return ValueIfStarted(banks_[CurrentBank].adcReference);
}

int32_t ChipModel::SetAdcVoltageReference(int32_t selector, int32_t reference)
{
  const int32_t checked = CheckSelector(selector);
  return checked != Ok ? checked : Store(banks_[selector].adcReference, reference, 0, ReferenceMax);
}

// Power-up values of the LED and status pins, 0 or 1: each pin's getter and setter over its
// field of the stored settings.
#define SIM_INITIAL_PINS(X)                                                                        \
  X(LedUartTx, ledUartTx)                                                                          \
  X(LedUartRx, ledUartRx)                                                                          \
  X(LedI2c, ledI2c)                                                                                \
  X(Sspnd, sspnd)                                                                                  \
  X(Usbcfg, usbcfg)

// Expands once per entry of SIM_INITIAL_PINS, e.g. GetInitialPinValueLedI2c and
// SetInitialPinValueLedI2c over stored_.ledI2c.
#define SIM_INITIAL_PIN_ACCESSORS(pin, field)                                                      \
  int32_t ChipModel::GetInitialPinValue##pin()                                                     \
  {                                                                                                \
    return ValueIfStarted(stored_.field);                                                          \
  }                                                                                                \
  int32_t ChipModel::SetInitialPinValue##pin(int32_t value)                                        \
  {                                                                                                \
    return Store(stored_.field, value, 0, 1);                                                      \
  }
SIM_INITIAL_PINS(SIM_INITIAL_PIN_ACCESSORS)
#undef SIM_INITIAL_PIN_ACCESSORS

// Device operations: they act on the current settings.

int32_t ChipModel::ResetDevice()
{
  if (!initialised_)
    return ErrNotInitialised;
  // The whole stored bank replaces the current one; stored_, the memory, its pointer and the
  // sensor keep their contents.
  banks_[CurrentBank] = banks_[StoredBank];
  return Ok;
}

// Channel i belongs to pin GPi+1; a reading is V / Vref in 1024 steps, at most AdcCodeMax.
int32_t ChipModel::GetAdcData(uint16_t *values)
{
  if (!initialised_)
    return ErrNotInitialised;
  if (!values)
    return ErrInvalidParameter;
  const Bank &now = banks_[CurrentBank];
  // adcReference was range-checked when stored, so it indexes ReferenceMillivolts within bounds.
  const int32_t reference = ReferenceMillivolts[now.adcReference];
  for (size_t channel = 0; channel < AdcInputMillivolts.size(); ++channel) {
    // Channel 0 looks at GP1, so GP0 has no channel; a pin not designated ADC reads 0.
    const bool isAdc = now.designations[channel + 1] == DesignationAdc;
    // E.g. with the default 3300 mV reference, 750 mV gives 750 * 1024 / 3300 = 232 by integer
    // division; with the 1024 mV reference, 1500 mV gives 1500, which is clamped to 1023.
    const int32_t code = AdcInputMillivolts[channel] * 1024 / reference;
    values[channel] = isAdc ? static_cast<uint16_t>(std::min(code, AdcCodeMax)) : 0;
  }
  return Ok;
}

int32_t ChipModel::ClearInterruptPinState()
{
  // No interrupt state is kept, so this only answers Ok once started.
  return ValueIfStarted(Ok);
}

int32_t ChipModel::ReadGpioPinValue(uint8_t pin)
{
  if (!initialised_)
    return ErrNotInitialised;
  if (pin >= PinCount)
    return ErrInvalidParameter;
  const Bank &now = banks_[CurrentBank];
  // A pin given to another function answers ErrCommandFailed, unlike a pin number out of range.
  if (now.designations[pin] != DesignationGpio)
    return ErrCommandFailed;
  // An output reads back its last written value; an input reads the fixed InputLevel, e.g. GP2 as
  // an input reads 1.
  return now.directions[pin] == 0 ? now.values[pin] : InputLevel[pin];
}

int32_t ChipModel::WriteGpioPinValue(uint8_t pin, uint8_t value)
{
  if (!initialised_)
    return ErrNotInitialised;
  if (pin >= PinCount || !IsBit(value))
    return ErrInvalidParameter;
  Bank &now = banks_[CurrentBank];
  // Inputs and pins not designated GPIO refuse the write; only the current bank changes, so a
  // reset brings back the stored value.
  if (now.designations[pin] != DesignationGpio || now.directions[pin] != 0)
    return ErrCommandFailed;
  now.values[pin] = value;
  return Ok;
}

// I2C: a count of 0 only probes the address.

int32_t ChipModel::WriteI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  const int32_t checked = CheckTransfer(address, data, count, speed);
  // A count of 0 ends here, so a probe leaves the memory pointer and the sensor pointer as they
  // were.
  if (checked != Ok || count == 0)
    return checked;
  // count is at least 1 here, as the sensor's Write needs, and its own result is passed on,
  // ErrCommandFailed for a bad register pointer among them.
  if (address == SensorAddress)
    return sensor_.Write(data, count);
  // The first byte sets the memory pointer and the rest are stored from there, wrapping at
  // MemorySize: e.g. data 0xFE followed by three bytes writes cells 0xFE, 0xFF and 0x00 and leaves
  // the pointer at 1.
  memoryPointer_ = data[0];
  for (int32_t i = 1; i < count; ++i) {
    memory_[memoryPointer_] = data[i];
    memoryPointer_ = (memoryPointer_ + 1) % MemorySize;
  }
  return Ok;
}

int32_t ChipModel::ReadI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  const int32_t checked = CheckTransfer(address, data, count, speed);
  if (checked != Ok)
    return checked;
  if (address == SensorAddress) {
    sensor_.Read(data, count);
    return Ok;
  }
  // A read goes on from wherever the last write or read left the pointer, so a one-byte write
  // followed by a read reads from any chosen cell.
  for (int32_t i = 0; i < count; ++i) {
    data[i] = memory_[memoryPointer_];
    memoryPointer_ = (memoryPointer_ + 1) % MemorySize;
  }
  return Ok;
}

int32_t ChipModel::BridgeWriteRead(uint8_t address, uint8_t *writeData, int32_t writeCount,
                                   uint8_t *readData, int32_t readCount, int32_t speed)
{
  // There is no probe form here, so both counts must be 1 or more; the test waits on initialised_
  // so that an unstarted call still answers ErrNotInitialised from CheckTransfer.
  if (initialised_ && (writeCount < 1 || readCount < 1))
    return ErrInvalidParameter;
  // Both halves are checked before anything moves, so a bad read half leaves the memory and both
  // pointers untouched; the write and the read then repeat their own checks.
  int32_t checked = CheckTransfer(address, writeData, writeCount, speed);
  if (checked == Ok)
    checked = CheckTransfer(address, readData, readCount, speed);
  if (checked != Ok)
    return checked;
  const int32_t written = WriteI2cData(address, writeData, writeCount, speed);
  return written != Ok ? written : ReadI2cData(address, readData, readCount, speed);
}

int32_t ChipModel::StopI2cDataTransfer()
{
  // No transfer is ever left running, so there is nothing to stop, and once started this answers
  // Ok.
  return ValueIfStarted(Ok);
}

} // namespace sim
