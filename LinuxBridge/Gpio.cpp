// GP0..GP3 as four lines of a GPIO chip, through the character device's v2 uAPI.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/gpio.h>
#include <string>
#include <vector>

namespace lnx {

namespace {

// The chip's label from its own node, as the gpiod tools read it.
std::string ChipLabel(const std::string &devnode)
{
  const Fd chip = OpenNode(devnode);
  gpiochip_info info{};
  // An unopenable chip or a failed ioctl gives an empty label.
  if (!chip.Valid() || Ioctl(chip, GPIO_GET_CHIPINFO_IOCTL, &info) < 0)
    return {};
  // The label array need not be NUL-terminated when full; strnlen bounds the copy.
  return std::string(info.label, strnlen(info.label, sizeof info.label));
}

// The bit is for the pin's index in the request, not its chip offset: pin 2 is 0b100 whatever line
// it maps to.
uint64_t PinMask(size_t pin)
{
  return uint64_t{1} << pin;
}

// For four pins, 0b1111.
constexpr uint64_t AllPins = (uint64_t{1} << PinCount) - 1;

using Offsets = std::array<uint32_t, PinCount>;
using PinBytes = std::array<uint8_t, PinCount>;

// The GPIO calls below answer 0 or the errno of the ioctl that failed.

// 0 for an output, 1 for an input, as the panel shows it.
int ReadDirection(const Fd &chip, uint32_t offset, int32_t &direction)
{
  gpio_v2_line_info info{};
  info.offset = offset;
  if (Ioctl(chip, GPIO_V2_GET_LINEINFO_IOCTL, &info) < 0)
    return errno;
  // Line info is asked of the chip node, not the request; any line not flagged output counts as
  // input.
  direction = info.flags & GPIO_V2_LINE_FLAG_OUTPUT ? 0 : 1;
  return 0;
}

int ReadValues(const Fd &lines, uint64_t &bits)
{
  // The mask asks for every requested line at once; bits come back in request order.
  gpio_v2_line_values values{0, AllPins};
  if (Ioctl(lines, GPIO_V2_LINE_GET_VALUES_IOCTL, &values) < 0)
    return errno;
  bits = values.bits;
  return 0;
}

int ReadLines(const Fd &chip, const Fd &lines, const Offsets &offsets, PinBytes &directions,
              PinBytes &values)
{
  uint64_t bits = 0;
  int error = ReadValues(lines, bits);
  // Stops at the first failing ioctl; later entries keep what they held.
  for (size_t pin = 0; pin < PinCount && !error; ++pin) {
    int32_t direction = 0;
    error = ReadDirection(chip, offsets[pin], direction);
    directions[pin] = static_cast<uint8_t>(direction);
    values[pin] = (bits & PinMask(pin)) ? 1 : 0;
  }
  return error;
}

// Outputs are driven at the given values; the values of inputs are not used.
int ConfigureLines(const Fd &lines, const PinBytes &directions, const PinBytes &values)
{
  // Example: directions {0,1,0,1}, values {1,1,0,0} give outputs 0b0101, levels 0b0011, and driven
  // values 0b0001.
  uint64_t outputs = 0, levels = 0;
  for (size_t pin = 0; pin < PinCount; ++pin) {
    outputs |= directions[pin] == 0 ? PinMask(pin) : 0;
    levels |= values[pin] ? PinMask(pin) : 0;
  }
  gpio_v2_line_config config{};
  // The two flag attributes cover every pin between them, so each line gets exactly one direction.
  config.num_attrs = 3;
  config.attrs[0].attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
  config.attrs[0].attr.flags = GPIO_V2_LINE_FLAG_OUTPUT;
  config.attrs[0].mask = outputs;
  config.attrs[1].attr.id = GPIO_V2_LINE_ATTR_ID_FLAGS;
  config.attrs[1].attr.flags = GPIO_V2_LINE_FLAG_INPUT;
  config.attrs[1].mask = AllPins & ~outputs;
  config.attrs[2].attr.id = GPIO_V2_LINE_ATTR_ID_OUTPUT_VALUES;
  // Input levels are masked out, so they never reach the kernel.
  config.attrs[2].attr.values = levels & outputs;
  config.attrs[2].mask = outputs;
  return Ioctl(lines, GPIO_V2_LINE_SET_CONFIG_IOCTL, &config) < 0 ? errno : 0;
}

// One note per line that another program holds, with the name it holds it under.
std::vector<std::string> HeldLines(const Fd &chip, const Offsets &offsets,
                                   const std::string &devnode)
{
  std::vector<std::string> notes;
  // Lines whose info cannot be read are skipped silently. This runs only after a request failed
  // with EBUSY, so the used flag marks lines another holder has.
  for (uint32_t offset : offsets) {
    gpio_v2_line_info info{};
    info.offset = offset;
    if (Ioctl(chip, GPIO_V2_GET_LINEINFO_IOCTL, &info) < 0 ||
        !(info.flags & GPIO_V2_LINE_FLAG_USED))
      continue;
    notes.push_back(
        "line " + std::to_string(offset) + " of " + Printable(devnode) + " is held by " +
        Quoted(std::string(info.consumer, strnlen(info.consumer, sizeof info.consumer))) +
        "; the GPIO functions answer -2 until it is free and DLLStart is pressed again");
  }
  return notes;
}

} // namespace

void LinuxBridge::OpenGpio()
{
  std::optional<GpioKey> key;
  if (!keys_.gpio.empty() && !(key = ParseGpioKey(keys_.gpio))) {
    report_.gpioReason = std::string(KeyGpio) + " " + Quoted(keys_.gpio) +
                         " is not a chip number, gpiochipN, /dev/gpiochipN or a label, with " +
                         ":a,b,c,d or without; ignored";
    Note(report_.gpioReason);
    return;
  }
  const auto chips = ListGpioChips();
  // Without a key, the first chip in number order whose USB parent is the adapter's. With a label
  // key, each chip's node is opened until a label matches.
  const auto chosen = std::find_if(chips.begin(), chips.end(), [&](const GpioChip &chip) {
    if (!key)
      return adapter_.usb && chip.usbSyspath == adapter_.usb->syspath;
    return key->chip.number ? chip.number == *key->chip.number
                            : ChipLabel(chip.devnode) == key->chip.name;
  });
  if (chosen == chips.end()) {
    if (key) {
      report_.gpioReason =
          std::string(KeyGpio) + " " + Quoted(keys_.gpio) + " matches no GPIO chip; ignored";
      Note(report_.gpioReason);
    } else {
      report_.gpioReason = "no GPIO chip under the adapter's USB device";
    }
    return;
  }
  // The request keeps this order, so pin n is lineOffsets_[n] from here on.
  lineOffsets_ = key ? key->offsets : DefaultLineOffsets;
  std::string lines;
  for (uint32_t offset : lineOffsets_)
    lines += (lines.empty() ? "" : ",") + std::to_string(offset);
  const std::string described = Printable(chosen->devnode) + " lines " + lines;
  Fd chip = OpenNode(chosen->devnode);
  if (!chip.Valid()) {
    // errno is saved before OpenError and NoteDenied can change it.
    const int error = errno;
    gpioState_ = OpenError(error);
    if (gpioState_ == ErrAccessDenied)
      NoteDenied(chosen->devnode);
    report_.gpioReason = described + ": " + std::strerror(error);
    return;
  }
  // No direction flag: every line keeps the direction and level it has.
  gpio_v2_line_request request{};
  std::copy(lineOffsets_.begin(), lineOffsets_.end(), request.offsets);
  // Copies at most size-1 bytes, so the zeroed last byte keeps the name terminated.
  std::strncpy(request.consumer, GpioConsumer, sizeof request.consumer - 1);
  request.num_lines = PinCount;
  if (Ioctl(chip, GPIO_V2_GET_LINE_IOCTL, &request) < 0) {
    const int error = errno;
    gpioState_ = GpioError(error);
    report_.gpioReason = described + ": " + std::strerror(error);
    // EBUSY means another holder has a line; each holder is noted instead of the generic reason.
    if (error == EBUSY) {
      for (const std::string &note : HeldLines(chip, lineOffsets_, chosen->devnode))
        Note(note);
    } else {
      Note(report_.gpioReason);
    }
    return;
  }
  // The chip stays open beside the request, because line info and direction come from the chip
  // node. gpioState_ becomes Ok only on this path.
  gpioLines_ = Fd(request.fd);
  fcntl(gpioLines_.Get(), F_SETFD, FD_CLOEXEC);
  gpioChip_ = std::move(chip);
  gpioState_ = Ok;
  report_.gpioReason = described;
}

// GP pins: GP0..GP3 are the four lines this library holds, all designated GPIO.

// A chip that is gone takes only the GPIO functions with it.
int32_t LinuxBridge::GpioError(int error)
{
  // A gone chip closes GPIO and latches ErrNoAdapter, so later calls return it without an ioctl;
  // other errors leave gpioState_ as it is.
  if (error == ENODEV) {
    CloseGpio();
    gpioState_ = ErrNoAdapter;
    return ErrNoAdapter;
  }
  return error == EACCES ? ErrAccessDenied : ErrCommandFailed;
}

int32_t LinuxBridge::GetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                           uint8_t *directions, uint8_t *values)
{
  const int32_t checked = CheckSelector(selector, designations && directions && values);
  // Selector and pointer checks come first, then a GPIO that failed to open.
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  PinBytes lineDirections{}, lineValues{};
  if (const int error = ReadLines(gpioChip_, gpioLines_, lineOffsets_, lineDirections, lineValues))
    return GpioError(error);
  // Designations always read as GPIO, since all lines are held as plain GPIO.
  std::fill(designations, designations + PinCount, DesignationGpio);
  std::copy(lineDirections.begin(), lineDirections.end(), directions);
  std::copy(lineValues.begin(), lineValues.end(), values);
  return Ok;
}

int32_t LinuxBridge::SetGpPinConfiguration(uint8_t selector, uint8_t *designations,
                                           uint8_t *directions, uint8_t *values)
{
  bool valid = designations && directions && values;
  for (size_t pin = 0; valid && pin < PinCount; ++pin)
    valid =
        designations[pin] <= DesignationMax[pin] && IsBit(directions[pin]) && IsBit(values[pin]);
  // All three arrays are checked before anything else. So an in-range non-GPIO designation gets
  // ErrNotSupported, while an out-of-range one gets CheckSelector's answer.
  const int32_t checked = CheckSelector(selector, valid);
  if (checked != Ok)
    return checked;
  if (std::any_of(designations, designations + PinCount,
                  [](uint8_t designation) { return designation != DesignationGpio; }))
    return ErrNotSupported;
  if (gpioState_ != Ok)
    return gpioState_;
  PinBytes newDirections{}, newValues{};
  std::copy(directions, directions + PinCount, newDirections.begin());
  std::copy(values, values + PinCount, newValues.begin());
  // All pins are reconfigured in one SET_CONFIG, so no pin passes through a mixed state.
  const int error = ConfigureLines(gpioLines_, newDirections, newValues);
  return error ? GpioError(error) : Ok;
}

int32_t LinuxBridge::GetGpPinDirection(uint8_t selector, uint8_t pin)
{
  const int32_t checked = CheckSelector(selector, pin < PinCount);
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  int32_t direction = 0;
  const int error = ReadDirection(gpioChip_, lineOffsets_[pin], direction);
  // On success the result is the direction itself, 0 or 1.
  return error ? GpioError(error) : direction;
}

// A line turned into an output keeps the level it shows.
int32_t LinuxBridge::SetGpPinDirection(uint8_t selector, uint8_t pin, uint8_t direction)
{
  const int32_t checked = CheckSelector(selector, pin < PinCount && IsBit(direction));
  if (checked != Ok || gpioState_ != Ok)
    return checked != Ok ? checked : gpioState_;
  PinBytes directions{}, values{};
  // Read, change one direction, write all: values hold current levels, so an input reading 1
  // becomes an output driving 1.
  int error = ReadLines(gpioChip_, gpioLines_, lineOffsets_, directions, values);
  if (!error) {
    directions[pin] = direction;
    error = ConfigureLines(gpioLines_, directions, values);
  }
  return error ? GpioError(error) : Ok;
}

int32_t LinuxBridge::EnterGpio(bool inRange)
{
  // Enter's code wins, then the range check, then the GPIO state.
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
  const int error = ReadValues(gpioLines_, bits);
  return error ? GpioError(error) : (bits & PinMask(pin)) ? 1 : 0;
}

int32_t LinuxBridge::WriteGpioPinValue(uint8_t pin, uint8_t value)
{
  const int32_t entered = EnterGpio(pin < PinCount && IsBit(value));
  if (entered != Ok)
    return entered;
  int32_t direction = 0;
  if (const int error = ReadDirection(gpioChip_, lineOffsets_[pin], direction))
    return GpioError(error);
  // Writing to an input is refused rather than turning it into an output.
  if (direction != 0)
    return ErrCommandFailed;
  // The mask holds only this pin's bit, so the other lines keep their levels.
  gpio_v2_line_values values{value ? PinMask(pin) : 0, PinMask(pin)};
  return Ioctl(gpioLines_, GPIO_V2_LINE_SET_VALUES_IOCTL, &values) < 0 ? GpioError(errno) : Ok;
}

} // namespace lnx
