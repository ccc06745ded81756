// The Linux bridge library. Every call checks the start, the adapter's presence and its
// arguments, in that order, before it touches the kernel; every device node is opened with
// O_CLOEXEC and closed when the adapter changes.
#include "LinuxBridge.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/gpio.h>
#include <linux/i2c-dev.h>
#include <linux/i2c.h>
#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace lnx {

namespace {

Fd OpenNode(const std::string &path)
{
  return Fd(open(path.c_str(), O_RDWR | O_CLOEXEC));
}

int32_t OpenError(int error)
{
  if (error == EACCES || error == EPERM)
    return ErrAccessDenied;
  return error == ENOENT || error == ENODEV || error == ENXIO ? ErrNoAdapter : ErrCommandFailed;
}

// The kernel's own timeouts bound every ioctl here; a signal only restarts it.
template <typename Arg> int Ioctl(const Fd &fd, unsigned long request, Arg arg)
{
  int result;
  do
    result = ioctl(fd.Get(), request, arg);
  while (result < 0 && errno == EINTR);
  return result;
}

void Report(const std::string &text)
{
  std::fprintf(stderr, "bridge-linux: %s\n", text.c_str());
}

// The chip's label from its own node, as the gpiod tools read it.
std::string ChipLabel(const std::string &devnode)
{
  const Fd chip = OpenNode(devnode);
  gpiochip_info info{};
  if (!chip.Valid() || Ioctl(chip, GPIO_GET_CHIPINFO_IOCTL, &info) < 0)
    return {};
  return std::string(info.label, strnlen(info.label, sizeof info.label));
}

uint64_t PinMask(int pin)
{
  return uint64_t{1} << pin;
}

constexpr uint64_t AllPins = (uint64_t{1} << PinCount) - 1;

} // namespace

Fd &Fd::operator=(Fd &&other) noexcept
{
  if (this != &other) {
    Reset();
    fd_ = other.Release();
  }
  return *this;
}

int Fd::Release()
{
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

void Fd::Reset()
{
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
}

// Choosing and opening the adapter.

int32_t LinuxBridge::DllInit()
{
  started_ = true;
  relookup_ = false;
  keys_ = ReadKeys();
  state_ = Open(true);
  return state_;
}

int32_t LinuxBridge::Open(bool report)
{
  Close();
  if (report && !keys_.i2c.empty() && !ParseI2cKey(keys_.i2c))
    Report(std::string(KeyI2c) + " is not a bus number, /dev/i2c-N or an adapter name");
  if (report && !keys_.usb.empty() && !ParseUsbKey(keys_.usb))
    Report(std::string(KeyUsb) + " is not VVVV:PPPP or VVVV:PPPP:SERIAL in hexadecimal");
  const auto adapters = ListI2cAdapters();
  const auto matching = MatchingAdapters(adapters, keys_);
  if (matching.size() != 1) {
    if (report)
      Report(
          std::string(matching.empty() ? "no I2C adapter matches" : "several I2C adapters match") +
          "; choose one with " + KeyI2c + " or " + KeyUsb + ". Adapters:\n" +
          (adapters.empty() ? std::string("  none\n") : DescribeAdapters(adapters)));
    return ErrNoAdapter;
  }
  adapter_ = matching.front();
  i2c_ = OpenNode(adapter_.devnode);
  if (!i2c_.Valid())
    return OpenError(errno);
  if (Ioctl(i2c_, I2C_FUNCS, &i2cFunctions_) < 0)
    i2cFunctions_ = 0;
  OpenGpio();
  OpenIio();
  return Ok;
}

void LinuxBridge::OpenGpio()
{
  std::optional<GpioKey> key;
  if (!keys_.gpio.empty() && !(key = ParseGpioKey(keys_.gpio))) {
    Report(std::string(KeyGpio) + " is not a chip number, gpiochipN, /dev/gpiochipN or a label, " +
           "with :a,b,c,d or without");
    return;
  }
  const auto chips = ListGpioChips();
  const auto chosen = std::find_if(chips.begin(), chips.end(), [&](const GpioChip &chip) {
    if (!key)
      return adapter_.usb && chip.usbSyspath == adapter_.usb->syspath;
    return key->chip.number ? chip.number == *key->chip.number
                            : ChipLabel(chip.devnode) == key->chip.name;
  });
  if (chosen == chips.end())
    return;
  lineOffsets_ = key ? key->offsets : DefaultLineOffsets;
  Fd chip = OpenNode(chosen->devnode);
  if (!chip.Valid()) {
    gpioState_ = OpenError(errno);
    return;
  }
  // No direction flag: every line keeps the direction and level it has.
  gpio_v2_line_request request{};
  std::copy(lineOffsets_.begin(), lineOffsets_.end(), request.offsets);
  std::strncpy(request.consumer, GpioConsumer, sizeof request.consumer - 1);
  request.num_lines = PinCount;
  if (Ioctl(chip, GPIO_V2_GET_LINE_IOCTL, &request) < 0) {
    gpioState_ = GpioError(errno);
    return;
  }
  gpioLines_ = Fd(request.fd);
  fcntl(gpioLines_.Get(), F_SETFD, FD_CLOEXEC);
  gpioChip_ = std::move(chip);
  gpioState_ = Ok;
}

void LinuxBridge::OpenIio()
{
  std::optional<NumberOrName> key;
  if (!keys_.iio.empty() && !(key = ParseIioKey(keys_.iio))) {
    Report(std::string(KeyIio) + " is not iio:deviceN or a device name");
    return;
  }
  for (const IioDevice &device : ListIioDevices()) {
    const bool chosen =
        key ? (key->number ? device.number == *key->number : device.name == key->name)
            : adapter_.usb && device.usbSyspath == adapter_.usb->syspath;
    if (!chosen)
      continue;
    iioSyspath_ = device.syspath;
    for (int n = 0; n < IioChannelSearchMax && adcAttributes_.size() < AdcChannelCount; ++n) {
      const std::string name = "in_voltage" + std::to_string(n) + "_raw";
      if (access((iioSyspath_ + "/" + name).c_str(), F_OK) == 0)
        adcAttributes_.push_back(name);
    }
    return;
  }
}

void LinuxBridge::Close()
{
  i2c_.Reset();
  gpioLines_.Reset();
  gpioChip_.Reset();
  gpioState_ = ErrNotSupported;
  i2cFunctions_ = 0;
  iioSyspath_.clear();
  adcAttributes_.clear();
  adapter_ = {};
}

int32_t LinuxBridge::Enter()
{
  if (!started_)
    return ErrNotInitialised;
  if (relookup_) {
    relookup_ = false;
    state_ = Open(false);
  }
  if (state_ == Ok && access(adapter_.devnode.c_str(), F_OK) != 0) {
    Close();
    state_ = ErrNoAdapter;
  }
  return state_;
}

int32_t LinuxBridge::Unsupported(bool inRange)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  return inRange ? ErrNotSupported : ErrInvalidParameter;
}

int32_t LinuxBridge::CheckSelector(int32_t selector, bool inRange)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!IsBit(selector) || !inRange)
    return ErrInvalidParameter;
  return selector == StoredSettings ? ErrNotSupported : Ok;
}

int32_t LinuxBridge::AttributeError(int error)
{
  if (error == ENODEV) {
    Close();
    state_ = ErrNoAdapter;
  }
  return error == ENOENT ? ErrNotSupported : OpenError(error);
}

// Presence and the USB identity of the adapter's USB parent, read live from sysfs.

int32_t LinuxBridge::GetConnectionStatus()
{
  const int32_t entered = Enter();
  return entered != Ok ? entered : 1;
}

int32_t LinuxBridge::GetDevCount()
{
  const int32_t entered = Enter();
  return entered != Ok ? entered
                       : static_cast<int32_t>(MatchingAdapters(ListI2cAdapters(), keys_).size());
}

int32_t LinuxBridge::UsbNumber(const char *attribute, int base)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb)
    return ErrNotSupported;
  const Attribute read = ReadAttribute(adapter_.usb->syspath, attribute);
  if (read.error)
    return AttributeError(read.error);
  const long value = std::strtol(read.text.c_str(), nullptr, base);
  return static_cast<int32_t>(std::clamp(value, 0L, 0x7FFFFFFFL));
}

int32_t LinuxBridge::GetUsbVid()
{
  return UsbNumber("idVendor", 16);
}

int32_t LinuxBridge::GetUsbPid()
{
  return UsbNumber("idProduct", 16);
}

// bmAttributes bit 6: self-powered; bit 5: remote wake-up.
int32_t LinuxBridge::GetUsbPowerSource()
{
  const int32_t attributes = UsbNumber("bmAttributes", 16);
  return attributes < 0 ? attributes : (attributes >> 6) & 1;
}

int32_t LinuxBridge::GetUsbRemoteWakeupEnable()
{
  const int32_t attributes = UsbNumber("bmAttributes", 16);
  return attributes < 0 ? attributes : (attributes >> 5) & 1;
}

// The kernel shows bMaxPower already in mA, as "100mA".
int32_t LinuxBridge::GetUsbCurrentRequirement()
{
  return UsbNumber("bMaxPower", 10);
}

int32_t LinuxBridge::GetSerialNumberEnumerationEnable()
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb)
    return ErrNotSupported;
  const int error = ReadAttribute(adapter_.usb->syspath, "serial").error;
  return error == 0 ? 1 : error == ENOENT ? 0 : AttributeError(error);
}

int32_t LinuxBridge::SetUsbVidPid(int32_t vid, int32_t pid)
{
  return Unsupported(InRange(vid, UsbIdMin, UsbIdMax) && InRange(pid, UsbIdMin, UsbIdMax));
}

int32_t LinuxBridge::SetUsbPowerSource(int32_t source)
{
  return Unsupported(IsBit(source));
}

int32_t LinuxBridge::SetUsbRemoteWakeupEnable(uint8_t enable)
{
  return Unsupported(IsBit(enable));
}

int32_t LinuxBridge::SetUsbCurrentRequirement(int32_t current)
{
  return Unsupported(InRange(current, 0, CurrentMaxMilliamps));
}

int32_t LinuxBridge::SetSerialNumberEnumerationEnable(uint8_t enable)
{
  return Unsupported(IsBit(enable));
}

// The text, converted and cut to length, and zeros up to and including byte `length`. A
// device without the string descriptor shows the empty text.
int32_t LinuxBridge::UsbString(uint8_t *buffer, const char *attribute, int length)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!buffer)
    return ErrInvalidParameter;
  if (!adapter_.usb)
    return ErrNotSupported;
  const Attribute read = ReadAttribute(adapter_.usb->syspath, attribute);
  if (read.error && read.error != ENOENT)
    return AttributeError(read.error);
  const std::string bytes = Utf8ToWindows1252(read.text);
  const size_t used = std::min(bytes.size(), static_cast<size_t>(length));
  std::fill(buffer, buffer + length + 1, 0);
  std::memcpy(buffer, bytes.data(), used);
  return Ok;
}

int32_t LinuxBridge::GetUsbStringManufacturer(uint8_t *buffer)
{
  return UsbString(buffer, "manufacturer", ManufacturerLength);
}

int32_t LinuxBridge::GetUsbStringDescriptor(uint8_t *buffer)
{
  return UsbString(buffer, "product", DescriptorLength);
}

int32_t LinuxBridge::GetSerialNumber(uint8_t *buffer)
{
  return UsbString(buffer, "serial", SerialLength);
}

int32_t LinuxBridge::GetFactorySerialNumber(uint8_t *buffer)
{
  return Unsupported(buffer != nullptr);
}

// bcdDevice as major.minor: 0x0210 gives "2.10", cut to the four units and zero-padded.
int32_t LinuxBridge::GetFirmwareVersion(char16_t *buffer)
{
  if (!buffer) {
    const int32_t entered = Enter();
    return entered != Ok ? entered : ErrInvalidParameter;
  }
  const int32_t bcd = UsbNumber("bcdDevice", 16);
  if (bcd < 0)
    return bcd;
  char text[16];
  std::snprintf(text, sizeof text, "%x.%02x", (bcd >> 8) & 0xFF, bcd & 0xFF);
  for (size_t unit = 0; unit < VersionUnits; ++unit)
    buffer[unit] = unit < std::strlen(text) ? static_cast<char16_t>(text[unit]) : u'\0';
  return Ok;
}

int32_t LinuxBridge::GetHardwareVersion(char16_t *buffer)
{
  return Unsupported(buffer != nullptr);
}

// Interrupt pin and clock output: no generic interface has them.

int32_t LinuxBridge::GetInterruptPinMode(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::SetInterruptPinMode(int32_t selector, int32_t mode)
{
  return Unsupported(IsBit(selector) && InRange(mode, 0, InterruptModeMax));
}

int32_t LinuxBridge::GetClockPinDividerValue(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::GetClockPinDutyCycle(int32_t selector)
{
  return Unsupported(IsBit(selector));
}

int32_t LinuxBridge::SetClockPinConfiguration(int32_t selector, int32_t divider, int32_t dutyCycle)
{
  return Unsupported(IsBit(selector) && InRange(divider, ClockDividerMin, ClockDividerMax) &&
                     InRange(dutyCycle, 0, DutyCycleMax));
}

// GP pins: GP0..GP3 are the four lines this library holds, all designated GPIO.

int32_t LinuxBridge::GpioError(int error)
{
  if (error == ENODEV) {
    Close();
    state_ = ErrNoAdapter;
    return ErrNoAdapter;
  }
  return error == EACCES ? ErrAccessDenied : ErrCommandFailed;
}

int32_t LinuxBridge::LineDirection(int pin, int32_t &direction)
{
  gpio_v2_line_info info{};
  info.offset = lineOffsets_[pin];
  if (Ioctl(gpioChip_, GPIO_V2_GET_LINEINFO_IOCTL, &info) < 0)
    return GpioError(errno);
  direction = info.flags & GPIO_V2_LINE_FLAG_OUTPUT ? 0 : 1;
  return Ok;
}

int32_t LinuxBridge::LineValues(uint64_t &bits)
{
  gpio_v2_line_values values{0, AllPins};
  if (Ioctl(gpioLines_, GPIO_V2_LINE_GET_VALUES_IOCTL, &values) < 0)
    return GpioError(errno);
  bits = values.bits;
  return Ok;
}

int32_t LinuxBridge::Lines(std::array<uint8_t, PinCount> &directions,
                           std::array<uint8_t, PinCount> &values)
{
  uint64_t bits = 0;
  int32_t result = LineValues(bits);
  for (int pin = 0; pin < PinCount && result == Ok; ++pin) {
    int32_t direction = 0;
    result = LineDirection(pin, direction);
    directions[pin] = static_cast<uint8_t>(direction);
    values[pin] = (bits & PinMask(pin)) ? 1 : 0;
  }
  return result;
}

// Outputs are driven at the given values; the values of inputs are not used.
int32_t LinuxBridge::ConfigureLines(const std::array<uint8_t, PinCount> &directions,
                                    const std::array<uint8_t, PinCount> &values)
{
  uint64_t outputs = 0, levels = 0;
  for (int pin = 0; pin < PinCount; ++pin) {
    outputs |= directions[pin] == 0 ? PinMask(pin) : 0;
    levels |= values[pin] ? PinMask(pin) : 0;
  }
  gpio_v2_line_config config{};
  config.num_attrs = 3;
  config.attrs[0].attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
  config.attrs[0].attr.flags = GPIO_V2_LINE_FLAG_OUTPUT;
  config.attrs[0].mask = outputs;
  config.attrs[1].attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
  config.attrs[1].attr.flags = GPIO_V2_LINE_FLAG_INPUT;
  config.attrs[1].mask = AllPins & ~outputs;
  config.attrs[2].attr.id = GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES;
  config.attrs[2].attr.values = levels & outputs;
  config.attrs[2].mask = outputs;
  return Ioctl(gpioLines_, GPIO_V2_LINE_SET_CONFIG_IOCTL, &config) < 0 ? GpioError(errno) : Ok;
}

int32_t LinuxBridge::GetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                           uint8_t *directions, uint8_t *values)
{
  const int32_t checked = CheckSelector(selector, designations && directions && values);
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  std::array<uint8_t, PinCount> lineDirections{}, lineValues{};
  const int32_t result = Lines(lineDirections, lineValues);
  if (result != Ok)
    return result;
  std::fill(designations, designations + PinCount, DesignationGpio);
  std::copy(lineDirections.begin(), lineDirections.end(), directions);
  std::copy(lineValues.begin(), lineValues.end(), values);
  return Ok;
}

int32_t LinuxBridge::SetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                           uint8_t *directions, uint8_t *values)
{
  bool valid = designations && directions && values;
  for (int pin = 0; valid && pin < PinCount; ++pin)
    valid =
        designations[pin] <= DesignationMax[pin] && IsBit(directions[pin]) && IsBit(values[pin]);
  const int32_t checked = CheckSelector(selector, valid);
  if (checked != Ok)
    return checked;
  if (std::any_of(designations, designations + PinCount,
                  [](uint8_t designation) { return designation != DesignationGpio; }))
    return ErrNotSupported;
  if (gpioState_ != Ok)
    return gpioState_;
  std::array<uint8_t, PinCount> newDirections{}, newValues{};
  std::copy(directions, directions + PinCount, newDirections.begin());
  std::copy(values, values + PinCount, newValues.begin());
  return ConfigureLines(newDirections, newValues);
}

int32_t LinuxBridge::GetGpPinDirection(uint8_t selector, uint8_t pin)
{
  const int32_t checked = CheckSelector(selector, pin < PinCount);
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  int32_t direction = 0;
  const int32_t result = LineDirection(pin, direction);
  return result != Ok ? result : direction;
}

// A line turned into an output keeps the level it shows.
int32_t LinuxBridge::SetGpPinDirection(uint8_t selector, uint8_t pin, uint8_t direction)
{
  const int32_t checked = CheckSelector(selector, pin < PinCount && IsBit(direction));
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  std::array<uint8_t, PinCount> directions{}, values{};
  const int32_t result = Lines(directions, values);
  if (result != Ok)
    return result;
  directions[pin] = direction;
  return ConfigureLines(directions, values);
}

int32_t LinuxBridge::EnterGpio(bool inRange)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  return !inRange ? ErrInvalidParameter : gpioState_;
}

int32_t LinuxBridge::ReadGpioPinValue(uint8_t pin)
{
  const int32_t entered = EnterGpio(pin < PinCount);
  if (entered != Ok)
    return entered;
  uint64_t bits = 0;
  const int32_t result = LineValues(bits);
  return result != Ok ? result : (bits & PinMask(pin)) ? 1 : 0;
}

int32_t LinuxBridge::WriteGpioPinValue(uint8_t pin, uint8_t value)
{
  const int32_t entered = EnterGpio(pin < PinCount && IsBit(value));
  if (entered != Ok)
    return entered;
  int32_t direction = 0;
  const int32_t result = LineDirection(pin, direction);
  if (result != Ok || direction != 0)
    return result != Ok ? result : ErrCommandFailed;
  gpio_v2_line_values values{value ? PinMask(pin) : 0, PinMask(pin)};
  return Ioctl(gpioLines_, GPIO_V2_LINE_SET_VALUES_IOCTL, &values) < 0 ? GpioError(errno) : Ok;
}

// DAC and ADC: the values through IIO; no generic interface has the references.

int32_t LinuxBridge::GetDacVoltageReference()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetDacVoltageReference(int32_t selector, int32_t reference)
{
  return Unsupported(IsBit(selector) && InRange(reference, 0, ReferenceMax));
}

int32_t LinuxBridge::GetAdcVoltageReference()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetAdcVoltageReference(int32_t selector, int32_t reference)
{
  return Unsupported(IsBit(selector) && InRange(reference, 0, ReferenceMax));
}

int32_t LinuxBridge::GetDacValue()
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (iioSyspath_.empty())
    return ErrNotSupported;
  const Attribute read = ReadAttribute(iioSyspath_, DacAttribute);
  if (read.error)
    return AttributeError(read.error);
  return static_cast<int32_t>(
      std::clamp(std::strtol(read.text.c_str(), nullptr, 10), 0L, 0x7FFFFFFFL));
}

int32_t LinuxBridge::SetDacValue(int32_t selector, int32_t value)
{
  const int32_t checked = CheckSelector(selector, InRange(value, 0, DacValueMax));
  if (checked != Ok)
    return checked;
  if (iioSyspath_.empty())
    return ErrNotSupported;
  const int error = WriteAttribute(iioSyspath_, DacAttribute, std::to_string(value));
  return error ? AttributeError(error) : Ok;
}

// Channels the device lacks read 0.
int32_t LinuxBridge::GetAdcData(uint16_t *values)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!values)
    return ErrInvalidParameter;
  if (adcAttributes_.empty())
    return ErrNotSupported;
  std::array<uint16_t, AdcChannelCount> readings{};
  for (size_t channel = 0; channel < adcAttributes_.size(); ++channel) {
    const Attribute read = ReadAttribute(iioSyspath_, adcAttributes_[channel].c_str());
    if (read.error)
      return AttributeError(read.error);
    readings[channel] =
        static_cast<uint16_t>(std::clamp(std::strtol(read.text.c_str(), nullptr, 10), 0L, 0xFFFFL));
  }
  std::copy(readings.begin(), readings.end(), values);
  return Ok;
}

// Power-up pin values: no generic interface holds them.

int32_t LinuxBridge::GetInitialPinValueLedUartTx()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedUartTx(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueLedUartRx()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedUartRx(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueLedI2c()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueLedI2c(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueSspnd()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueSspnd(int32_t value)
{
  return Unsupported(IsBit(value));
}

int32_t LinuxBridge::GetInitialPinValueUsbcfg()
{
  return Unsupported(true);
}

int32_t LinuxBridge::SetInitialPinValueUsbcfg(int32_t value)
{
  return Unsupported(IsBit(value));
}

// Device operations.

// The device comes back with new nodes, so they are all closed and looked up again.
int32_t LinuxBridge::ResetDevice()
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!adapter_.usb || adapter_.usb->devnode.empty())
    return ErrNotSupported;
  const Fd usb = OpenNode(adapter_.usb->devnode);
  if (!usb.Valid())
    return OpenError(errno);
  if (Ioctl(usb, USBDEVFS_RESET, nullptr) < 0)
    return errno == ENODEV ? AttributeError(ENODEV) : OpenError(errno);
  Close();
  relookup_ = true;
  return Ok;
}

int32_t LinuxBridge::ClearInterruptPinState()
{
  return Unsupported(true);
}

// I2C: one message per call through i2c-dev.

int32_t LinuxBridge::I2cError(int error)
{
  switch (error) {
  case ENXIO:
  case EREMOTEIO:
    return ErrI2cNoAck;
  case EOPNOTSUPP:
    return ErrNotSupported;
  case ENODEV:
    Close();
    state_ = ErrNoAdapter;
    return ErrNoAdapter;
  case EACCES:
    return ErrAccessDenied;
  default:
    return ErrCommandFailed;
  }
}

// An SMBus quick write where the adapter offers it, else a zero-length write.
int32_t LinuxBridge::Probe(uint8_t address)
{
  if (i2cFunctions_ & I2C_FUNC_SMBUS_QUICK) {
    i2c_smbus_ioctl_data quick{I2C_SMBUS_WRITE, 0, I2C_SMBUS_QUICK, nullptr};
    if (Ioctl(i2c_, I2C_SLAVE, static_cast<unsigned long>(address)) < 0 ||
        Ioctl(i2c_, I2C_SMBUS, &quick) < 0)
      return I2cError(errno);
    return Ok;
  }
  uint8_t none = 0;
  i2c_msg message{address, 0, 0, &none};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(i2c_, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
}

int32_t LinuxBridge::Transfer(uint8_t address, uint8_t *data, int32_t count, int32_t speed,
                              bool read)
{
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  // The speed is checked like the virtual chip's; i2c-dev cannot set it.
  if (address > I2cAddressMax || !InRange(speed, I2cSpeedMin, I2cSpeedMax) ||
      !InRange(count, 0, I2cCountMax) || (count > 0 && !data))
    return ErrInvalidParameter;
  if (count == 0)
    return Probe(address);
  i2c_msg message{address, static_cast<uint16_t>(read ? I2C_M_RD : 0), static_cast<uint16_t>(count),
                  data};
  i2c_rdwr_ioctl_data transfer{&message, 1};
  return Ioctl(i2c_, I2C_RDWR, &transfer) < 0 ? I2cError(errno) : Ok;
}

int32_t LinuxBridge::WriteI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  return Transfer(address, data, count, speed, false);
}

int32_t LinuxBridge::ReadI2cData(uint8_t address, uint8_t *data, int32_t count, int32_t speed)
{
  return Transfer(address, data, count, speed, true);
}

int32_t LinuxBridge::StopI2cDataTransfer()
{
  return Enter();
}

} // namespace lnx
