// The DAC and the ADC through IIO attributes.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace lnx {

// With a key, the first listed device whose number or name matches is chosen. Without one, it is
// the device under the same USB device as the adapter. A key that does not parse ends the search;
// it never falls back to the USB match. ADC attributes are probed from in_voltage0_raw upward, and
// only the first AdcChannelCount that exist are kept, in order. For example, if only
// in_voltage1_raw and in_voltage4_raw exist, they become channels 0 and 1.
void LinuxBridge::OpenIio()
{
  std::optional<NumberOrName> key;
  // key is assigned only when a value is given, so an empty key leaves it empty and the USB match
  // decides.
  if (!keys_.iio.empty() && !(key = ParseIioKey(keys_.iio))) {
    report_.iioReason = std::string(KeyIio) + " " + Quoted(keys_.iio) +
                        " is not iio:deviceN or a device name; ignored";
    Note(report_.iioReason);
    return;
  }
  for (const IioDevice &device : ListIioDevices()) {
    // Without a key, an adapter with no USB parent matches no device.
    const bool chosen =
        key ? (key->number ? device.number == *key->number : device.name == key->name)
            : adapter_.usb && device.usbSyspath == adapter_.usb->syspath;
    if (!chosen)
      continue;
    iioSyspath_ = device.syspath;
    iioIdentity_ = device.identity;
    iioState_ = Ok;
    for (int n = 0; n < IioChannelSearchMax && adcAttributes_.size() < AdcChannelCount; ++n) {
      const std::string name = "in_voltage" + std::to_string(n) + "_raw";
      if (access((iioSyspath_ + "/" + name).c_str(), F_OK) == 0)
        adcAttributes_.push_back(name);
    }
    report_.iioReason = "iio:device" + std::to_string(device.number) + " " + Quoted(device.name) +
                        ", " + std::to_string(adcAttributes_.size()) + " ADC channels";
    // The first match wins; later devices with the same name are never looked at.
    return;
  }
  if (key) {
    report_.iioReason =
        std::string(KeyIio) + " " + Quoted(keys_.iio) + " matches no IIO device; ignored";
    Note(report_.iioReason);
  } else {
    // A missing device without a key is only reported, not noted on standard error.
    report_.iioReason = "no IIO device under the adapter's USB device";
  }
}

// A device that is gone, or replaced, takes only the DAC and ADC functions with it.
int32_t LinuxBridge::IioError(int error)
{
  // Clearing the state here makes IioPresent answer ErrNoAdapter afterwards without touching
  // sysfs.
  if (error == ENODEV || !StillThere(iioIdentity_)) {
    iioSyspath_.clear();
    iioIdentity_ = {};
    adcAttributes_.clear();
    iioState_ = ErrNoAdapter;
    return ErrNoAdapter;
  }
  // ENOENT is checked first because OpenError would turn it into ErrNoAdapter; here it means a
  // missing attribute, not a missing adapter.
  return error == ENOENT ? ErrNotSupported : OpenError(error);
}

int32_t LinuxBridge::IioPresent()
{
  // Identity is rechecked only while the state is Ok; an earlier failure is answered as it stands.
  return iioState_ == Ok && !StillThere(iioIdentity_) ? IioError(ENODEV) : iioState_;
}

int32_t LinuxBridge::EnterIio()
{
  const int32_t entered = Enter();
  return entered != Ok ? entered : IioPresent();
}

// DAC and ADC: the values through IIO; no generic interface has the references
// (LNX_UNSUPPORTED_FUNCTIONS).

int32_t LinuxBridge::GetDacValue()
{
  const int32_t entered = EnterIio();
  if (entered != Ok)
    return entered;
  const Attribute read = ReadAttribute(iioSyspath_, DacAttribute);
  if (read.error)
    return IioError(read.error);
  // strtol gives 0 for text without digits, and the clamp keeps the result non-negative so it
  // cannot be mistaken for an error code.
  return static_cast<int32_t>(
      std::clamp(std::strtol(read.text.c_str(), nullptr, 10), 0L, 0x7FFFFFFFL));
}

int32_t LinuxBridge::SetDacValue(int32_t selector, int32_t value)
{
  // The selector and the value are checked before the IIO device, so an out-of-range value answers
  // ErrInvalidParameter even when no device was found.
  const int32_t checked = CheckSelector(selector, InRange(value, 0, DacValueMax));
  if (checked != Ok || IioPresent() != Ok)
    return checked != Ok ? checked : iioState_;
  const int error = WriteAttribute(iioSyspath_, DacAttribute, std::to_string(value));
  return error ? IioError(error) : Ok;
}

// Channels the device lacks read 0.
int32_t LinuxBridge::GetAdcData(uint16_t *values)
{
  // Enter rather than EnterIio, so a null buffer is refused before the IIO state is looked at.
  const int32_t entered = Enter();
  if (entered != Ok)
    return entered;
  if (!values)
    return ErrInvalidParameter;
  if (IioPresent() != Ok || adcAttributes_.empty())
    return iioState_ != Ok ? iioState_ : ErrNotSupported;
  // Readings are gathered in a zeroed local array, so a failed read leaves the caller's buffer
  // untouched.
  std::array<uint16_t, AdcChannelCount> readings{};
  for (size_t channel = 0; channel < adcAttributes_.size(); ++channel) {
    const Attribute read = ReadAttribute(iioSyspath_, adcAttributes_[channel].c_str());
    if (read.error)
      return IioError(read.error);
    readings[channel] =
        static_cast<uint16_t>(std::clamp(std::strtol(read.text.c_str(), nullptr, 10), 0L, 0xFFFFL));
  }
  // All AdcChannelCount entries are always written, so the buffer must hold that many.
  std::copy(readings.begin(), readings.end(), values);
  return Ok;
}

} // namespace lnx
