// Drives a bridge library from a shell: loads it with dlopen, binds all 53 functions by name,
// then reads one call per line from standard input and answers one line per call, so that a
// script can keep the library started and idle between calls while it changes the system.
//
//   bridge-driver LIBRARY
//   > DllInit                       < 0
//   > WriteI2cData 0x50 100000 0 1 2  (address, speed, the bytes; none probes)
//   > ReadI2cData 0x50 3 100000     < 0 00 01 02   (result, then the bytes in hex)
//   > GetAdcData                    < 0 512 0 1023
//   > BridgeWriteRead 0x50 2 100000 0x10  < 0 10 11   (address, count, speed, the bytes written)
//
// BridgeWriteRead, an optional function, is bound when the library has it.
// Numbers are decimal or 0x-hexadecimal. A line the driver cannot parse answers "error ...".
#include "BridgeFunctions.h"
#include "BridgeOptional.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace {

#define BRIDGE_MEMBER(name, params, args) int32_t(BRIDGE_CALL *name) params = nullptr;
struct Table {
  BRIDGE_FUNCTIONS(BRIDGE_MEMBER)
};
#undef BRIDGE_MEMBER

Table bridgeTable;

#define BRIDGE_OPTIONAL_MEMBER(name, params, args) int32_t(BRIDGE_CALL *name) params = nullptr;
struct OptionalTable {
  BRIDGE_OPTIONAL_FUNCTIONS(BRIDGE_OPTIONAL_MEMBER)
};
#undef BRIDGE_OPTIONAL_MEMBER
OptionalTable optionalTable;

using Words = std::vector<std::string>;

bool ParseNumber(const std::string &word, long &value)
{
  char *end = nullptr;
  value = std::strtol(word.c_str(), &end, 0);
  return !word.empty() && *end == '\0';
}

std::string Hex(const uint8_t *bytes, size_t count)
{
  std::string text;
  char byte[4];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(byte, sizeof byte, " %02x", bytes[i]);
    text += byte;
  }
  return text;
}

// A function whose arguments are all numbers: each word converted to its parameter's type.
template <typename... Args>
std::string CallWithNumbers(int32_t(BRIDGE_CALL *function)(Args...), const Words &words)
{
  if (words.size() != sizeof...(Args))
    return "error: takes " + std::to_string(sizeof...(Args)) + " arguments";
  std::tuple<Args...> arguments;
  bool parsed = true;
  size_t index = 0;
  std::apply(
      [&](auto &...argument) {
        ((parsed = parsed &&
                   [&](auto &target) {
                     long value = 0;
                     if (!ParseNumber(words[index++], value))
                       return false;
                     target = static_cast<std::remove_reference_t<decltype(target)>>(value);
                     return true;
                   }(argument)),
         ...);
      },
      arguments);
  if (!parsed)
    return "error: not a number";
  return std::to_string(std::apply(function, arguments));
}

template <typename Function> constexpr bool TakesOnlyNumbers = false;
template <typename... Args>
constexpr bool TakesOnlyNumbers<int32_t(BRIDGE_CALL *)(Args...)> = (std::is_integral_v<Args> &&
                                                                    ...);

std::string CallString(int32_t(BRIDGE_CALL *function)(uint8_t *), size_t size)
{
  std::vector<uint8_t> buffer(size, 0);
  int32_t result = function(buffer.data());
  std::string text(reinterpret_cast<const char *>(buffer.data()), size);
  text.resize(text.find('\0') == std::string::npos ? size : text.find('\0'));
  return std::to_string(result) + " " + text;
}

std::string CallVersion(int32_t(BRIDGE_CALL *function)(char16_t *))
{
  char16_t units[bridge::VersionUnits] = {};
  int32_t result = function(units);
  std::string text;
  for (char16_t unit : units)
    if (unit != 0)
      text += unit < 0x80 ? static_cast<char>(unit) : '?';
  return std::to_string(result) + " " + text;
}

// The calls that take buffers, each in its own words.
std::string CallWithBuffers(const std::string &name, const Words &words)
{
  const Table &t = bridgeTable;
  if (name == "GetUsbStringManufacturer")
    return CallString(t.GetUsbStringManufacturer, bridge::ManufacturerBytes);
  if (name == "GetUsbStringDescriptor")
    return CallString(t.GetUsbStringDescriptor, bridge::DescriptorBytes);
  if (name == "GetSerialNumber")
    return CallString(t.GetSerialNumber, bridge::SerialNumberBytes);
  if (name == "GetFactorySerialNumber")
    return CallString(t.GetFactorySerialNumber, bridge::FactorySerialNumberBytes);
  if (name == "GetFirmwareVersion")
    return CallVersion(t.GetFirmwareVersion);
  if (name == "GetHardwareVersion")
    return CallVersion(t.GetHardwareVersion);
  if (name == "GetAdcData") {
    uint16_t values[bridge::AdcChannels] = {};
    int32_t result = t.GetAdcData(values);
    std::string text = std::to_string(result);
    for (uint16_t value : values)
      text += " " + std::to_string(value);
    return text;
  }
  std::vector<long> numbers;
  for (const std::string &word : words) {
    long value = 0;
    if (!ParseNumber(word, value))
      return "error: not a number: " + word;
    numbers.push_back(value);
  }
  if (name == "GetGpPinConfiguration") {
    // selector; answers the designations, directions and values of GP0..GP3
    if (numbers.size() != 1)
      return "error: GetGpPinConfiguration SELECTOR";
    uint8_t pins[3][bridge::PinCount] = {};
    int32_t result =
        t.GetGpPinConfiguration(static_cast<uint8_t>(numbers[0]), pins[0], pins[1], pins[2]);
    return std::to_string(result) + Hex(pins[0], bridge::PinCount) +
           Hex(pins[1], bridge::PinCount) + Hex(pins[2], bridge::PinCount);
  }
  if (name == "SetGpPinConfiguration") {
    // selector, then four designations, four directions, four values
    if (numbers.size() != 1 + 3 * bridge::PinCount)
      return "error: SetGpPinConfiguration SELECTOR D0..D3 R0..R3 V0..V3";
    uint8_t pins[3][bridge::PinCount];
    for (size_t i = 0; i < 3 * bridge::PinCount; ++i)
      pins[i / bridge::PinCount][i % bridge::PinCount] = static_cast<uint8_t>(numbers[1 + i]);
    return std::to_string(
        t.SetGpPinConfiguration(static_cast<uint8_t>(numbers[0]), pins[0], pins[1], pins[2]));
  }
  std::vector<uint8_t> data(bridge::I2cTransferMax, 0);
  if (name == "WriteI2cData") {
    // address, speed, then the bytes; their number is the count
    if (numbers.size() < 2 || numbers.size() - 2 > data.size())
      return "error: WriteI2cData ADDRESS SPEED [BYTE...]";
    for (size_t i = 2; i < numbers.size(); ++i)
      data[i - 2] = static_cast<uint8_t>(numbers[i]);
    return std::to_string(t.WriteI2cData(static_cast<uint8_t>(numbers[0]), data.data(),
                                         static_cast<int32_t>(numbers.size() - 2),
                                         static_cast<int32_t>(numbers[1])));
  }
  if (name == "ReadI2cData") {
    // address, count, speed; answers the bytes read when the result is 0
    if (numbers.size() != 3 || numbers[1] < 0 || numbers[1] > bridge::I2cTransferMax)
      return "error: ReadI2cData ADDRESS COUNT SPEED";
    int32_t count = static_cast<int32_t>(numbers[1]);
    int32_t result = t.ReadI2cData(static_cast<uint8_t>(numbers[0]), data.data(), count,
                                   static_cast<int32_t>(numbers[2]));
    return std::to_string(result) + (result == 0 ? Hex(data.data(), count) : "");
  }
  return "error: unknown function " + name;
}

// Numbers only go through the generic parser; the others through their own words.
template <auto Member> std::string CallMember(const char *name, const Words &words)
{
  if constexpr (TakesOnlyNumbers<std::remove_reference_t<decltype(bridgeTable.*Member)>>)
    return CallWithNumbers(bridgeTable.*Member, words);
  else
    return CallWithBuffers(name, words);
}

// Address, count, speed, then the bytes written before the repeated start; answers the bytes
// read when the result is 0.
std::string CallWriteRead(const Words &words)
{
  if (!optionalTable.BridgeWriteRead)
    return "error: the library has no BridgeWriteRead";
  std::vector<long> numbers;
  for (const std::string &word : words) {
    long value = 0;
    if (!ParseNumber(word, value))
      return "error: not a number: " + word;
    numbers.push_back(value);
  }
  if (numbers.size() < 4 || numbers.size() - 3 > bridge::I2cTransferMax || numbers[1] < 1 ||
      numbers[1] > bridge::I2cTransferMax)
    return "error: BridgeWriteRead ADDRESS COUNT SPEED BYTE...";
  std::vector<uint8_t> written(numbers.begin() + 3, numbers.end());
  std::vector<uint8_t> read(static_cast<size_t>(numbers[1]), 0);
  const int32_t result = optionalTable.BridgeWriteRead(
      static_cast<uint8_t>(numbers[0]), written.data(), static_cast<int32_t>(written.size()),
      read.data(), static_cast<int32_t>(read.size()), static_cast<int32_t>(numbers[2]));
  return std::to_string(result) + (result == 0 ? Hex(read.data(), read.size()) : "");
}

using Call = std::string (*)(const Words &);

std::map<std::string, Call> Calls()
{
  std::map<std::string, Call> calls;
#define BRIDGE_CALL_ENTRY(name, params, args)                                                      \
  calls[#name] = [](const Words &words) { return CallMember<&Table::name>(#name, words); };
  BRIDGE_FUNCTIONS(BRIDGE_CALL_ENTRY)
#undef BRIDGE_CALL_ENTRY
  calls["BridgeWriteRead"] = CallWriteRead;
  return calls;
}

} // namespace

int main(int argc, char **argv)
{
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s LIBRARY < calls\n", argv[0]);
    return 2;
  }
  void *library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 1;
  }
  int missing = 0;
#define BRIDGE_BIND(name, params, args)                                                            \
  bridgeTable.name = reinterpret_cast<decltype(bridgeTable.name)>(dlsym(library, #name));          \
  if (bridgeTable.name == nullptr) {                                                               \
    std::fprintf(stderr, "%s lacks %s\n", argv[1], #name);                                         \
    ++missing;                                                                                     \
  }
  BRIDGE_FUNCTIONS(BRIDGE_BIND)
#undef BRIDGE_BIND
  if (missing != 0)
    return 1;
#define BRIDGE_OPTIONAL_BIND(name, params, args)                                                   \
  optionalTable.name = reinterpret_cast<decltype(optionalTable.name)>(dlsym(library, #name));
  BRIDGE_OPTIONAL_FUNCTIONS(BRIDGE_OPTIONAL_BIND)
#undef BRIDGE_OPTIONAL_BIND

  const std::map<std::string, Call> calls = Calls();
  char line[8192];
  while (std::fgets(line, sizeof line, stdin) != nullptr) {
    std::istringstream stream(line);
    std::string name;
    Words words;
    stream >> name;
    if (name.empty())
      continue;
    for (std::string word; stream >> word;)
      words.push_back(word);
    auto call = calls.find(name);
    std::string answer =
        call == calls.end() ? "error: unknown function " + name : call->second(words);
    std::printf("%s\n", answer.c_str());
    std::fflush(stdout);
  }
  return 0;
}
