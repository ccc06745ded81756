// USB identity readout: the manufacturer, descriptor, serial and factory serial strings, the
// firmware and hardware versions, and how their buffers become the texts shown.
#pragma once

#include "BridgeFunctions.h"
#include "Conventions.h"

#include <array>
#include <cstddef>

// How many bytes of each string buffer are shown; every buffer has one byte more, never read.
constexpr size_t ManufacturerShown = bridge::ManufacturerBytes - 1;
constexpr size_t DescriptorShown = bridge::DescriptorBytes - 1;
constexpr size_t SerialNumberShown = bridge::SerialNumberBytes - 1;
constexpr size_t FactorySerialNumberShown = bridge::FactorySerialNumberBytes - 1;

// The buffers the library fills; the caller owns them for one button press.
using ManufacturerBuffer = std::array<uint8_t, ManufacturerShown + 1>;
using DescriptorBuffer = std::array<uint8_t, DescriptorShown + 1>;
using SerialNumberBuffer = std::array<uint8_t, SerialNumberShown + 1>;
using FactorySerialNumberBuffer = std::array<uint8_t, FactorySerialNumberShown + 1>;
using VersionBuffer = std::array<char16_t, bridge::VersionUnits>;

// The string readers answer the library's result as code text and do not judge it: the
// caller shows the buffer all the same.
void Get_Manufacturer(ManufacturerBuffer &buffer, QString &code);
void Get_Descriptor(DescriptorBuffer &buffer, QString &code);
void Get_Ser_Number(SerialNumberBuffer &buffer, QString &code);
void Get_Fac_Ser_Number(FactorySerialNumberBuffer &buffer, QString &code);

// The version readers add "OK" for result 0 and "FAIL" for any other.
void Get_Firmvare_Version(VersionBuffer &buffer, QString &code, QString &status);
void Get_Hardvare_Version(VersionBuffer &buffer, QString &code, QString &status);

// One byte as a character of Windows-1252, which stands in for the ANSI code page. Its five
// undefined bytes give the C1 control of the same value.
QChar AnsiCharacter(uint8_t byte);

// The characters of the non-zero bytes among the first `shown` bytes, in buffer order: a field
// ends at a zero character, so each zero byte leaves no trace.
QString IdentityText(const uint8_t *bytes, size_t shown);

// The version's units up to the first zero unit, never more than the buffer's four.
QString VersionText(const VersionBuffer &buffer);
