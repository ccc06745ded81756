// The DAC and the ADC through IIO attributes.
#include "Kernel.h"
#include "LinuxBridge.h"

#include <algorithm>
#include <unistd.h>

namespace lnx {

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

} // namespace lnx
