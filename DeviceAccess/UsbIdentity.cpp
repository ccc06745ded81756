/*
 * Reads the USB identity strings and versions through the library into buffers the caller owns and
 * converts them to text. Each reader passes the buffer to the library and keeps only the result as
 * code text. The version readers also give a status. IdentityText maps the string bytes through
 * AnsiCharacter, and VersionText reads the version's 16-bit units.
 */
#include "UsbIdentity.h"

#include "Bridge.h"

namespace {

// Windows-1252 at 0x80 to 0x9F; the undefined bytes keep their own value.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, //
};

// OkOrFail is given whether the call failed, so result 0 gives "OK" and any other result "FAIL".
void VersionAnswer(int32_t result, QString &code, QString &status)
{
  code = CodeText(result);
  status = OkOrFail(result != 0);
}

} // namespace

void Get_Manufacturer(ManufacturerBuffer &buffer, QString &code)
{
  code = CodeText(Bridge.GetUsbStringManufacturer(buffer.data()));
}

void Get_Descriptor(DescriptorBuffer &buffer, QString &code)
{
  code = CodeText(Bridge.GetUsbStringDescriptor(buffer.data()));
}

void Get_Ser_Number(SerialNumberBuffer &buffer, QString &code)
{
  code = CodeText(Bridge.GetSerialNumber(buffer.data()));
}

void Get_Fac_Ser_Number(FactorySerialNumberBuffer &buffer, QString &code)
{
  code = CodeText(Bridge.GetFactorySerialNumber(buffer.data()));
}

void Get_Firmvare_Version(VersionBuffer &buffer, QString &code, QString &status)
{
  VersionAnswer(Bridge.GetFirmwareVersion(buffer.data()), code, status);
}

void Get_Hardvare_Version(VersionBuffer &buffer, QString &code, QString &status)
{
  VersionAnswer(Bridge.GetHardwareVersion(buffer.data()), code, status);
}

QChar AnsiCharacter(uint8_t byte)
{
  // A byte in this range indexes the table from 0, so byte 0x85 reads entry 5.
  if (byte >= 0x80 && byte <= 0x9F)
    return QChar(Windows1252High[byte - 0x80]);
  // All other bytes are the Unicode character of the same value.
  return QChar(static_cast<char16_t>(byte));
}

QString IdentityText(const uint8_t *bytes, size_t shown)
{
  QString text;
  // Zero bytes are skipped rather than ending the text, so text after a zero is still shown.
  for (size_t i = 0; i < shown; ++i)
    if (bytes[i] != 0)
      text += AnsiCharacter(bytes[i]);
  return text;
}

QString VersionText(const VersionBuffer &buffer)
{
  QString text;
  // Reading stops at the first zero unit or at the buffer's end.
  for (const char16_t unit : buffer) {
    if (unit == 0)
      break;
    text += QChar(unit);
  }
  return text;
}
