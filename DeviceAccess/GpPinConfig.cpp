/*
 * Whole-configuration reads and writes go through the shared GP_Pin_Config_Buffer, which the
 * library fills or reads as three 4-byte arrays. A read decodes each byte into a "code-suffix"
 * entry from the tables below, and a write overwrites all twelve bytes from the typed codes before
 * one bridge call. Single pin directions go through CallWithTexts, and reads decode the result by
 * AnswerDirection.
 */
#include "GpPinConfig.h"

#include "Bridge.h"

#include <iterator>

GpPinConfig GP_Pin_Config_Buffer = {};

namespace {

// Designation suffixes by code (row) and pin (column); "" where the pin has no such function.
const char *const DesignationSuffix[][4] = {
    {"-GPIO", "-GPIO", "-GPIO", "-GPIO"},
    {"-SSPND", "-CLK_OUT", "-USBCFG", "-LED_I2C"},
    {"-LED_URX", "-ADC1", "-ADC2", "-ADC3"},
    {"", "-LED_UTX", "-DAC1", "-DAC2"},
    {"", "-IOC", "", ""},
};
// Five rows, so a designation code of 5 or more gets no suffix.
constexpr uint8_t DesignationCodes = std::size(DesignationSuffix);

const char *const DirectionSuffix[] = {"-Output", "-Input"};
const char *const OutputValueSuffix[] = {"-Logic Low", "-Logic High"};

const QString NotApplicable = QStringLiteral("N/A");

// The code in decimal, followed by its suffix; codes beyond the table stay bare numbers.
template <size_t N> QString Entry(uint8_t code, const char *const (&suffixes)[N])
{
  // Entry(1, OutputValueSuffix) gives "1-Logic High"; Entry(2, DirectionSuffix) gives the bare
  // "2".
  return QString::number(code) + QLatin1String(code < N ? suffixes[code] : "");
}

QString DesignationEntry(uint8_t code, int pin)
{
  // The pin picks the column, so it must be 0 to 3: code 4 on pin 1 gives "4-IOC", and on pin 0
  // the bare "4".
  return QString::number(code) +
         QLatin1String(code < DesignationCodes ? DesignationSuffix[code][pin] : "");
}

uint8_t ConvertedByte(const QString &text)
{
  // The text must already be accepted; one that is no number throws EConvertError. "$1FF" converts
  // to 511 and goes on as 255.
  return LowByte(Text_To_Int(text));
}

void AnswerDirection(int32_t result, QString &code, QString &status)
{
  code = CodeText(result);
  // Any other result, 2 or a negative one, gives "FAIL" while the code still shows the number.
  status = result == 0   ? QStringLiteral("Output")
           : result == 1 ? QStringLiteral("Input")
                         : StatusFail;
}

bool AllAccepted(std::initializer_list<const PinTexts *> groups)
{
  // Stops at the first refused text of the twelve.
  for (const PinTexts *group : groups)
    for (const QString &text : *group)
      if (!Accepted(text))
        return false;
  return true;
}

} // namespace

void Get_GP_Pin_Config(QString selector, PinTexts &designations, PinTexts &directions,
                       PinTexts &outputValues, QString &code, QString &status)
{
  // The chained assignment empties all three sets of entries at once.
  designations = directions = outputValues = PinTexts{};
  code.clear();
  status.clear();
  if (!Accepted(selector)) {
    Reject(code, status);
    return;
  }

  GpPinConfig &buffer = GP_Pin_Config_Buffer;
  const int32_t result = Bridge.GetGpPinConfiguration(ConvertedByte(selector), buffer.Designation,
                                                      buffer.Direction, buffer.Output_Value);
  code = CodeText(result);
  if (result < 0) {
    status = StatusFail;
    return;
  }
  status = StatusOk;

  // A direction matters only for a GPIO pin, an output value only for a GPIO output.
  for (int pin = 0; pin < 4; ++pin) {
    // A pin with designation 0 and direction 1 reads "0-GPIO", "1-Input" and "N/A"; designation 2
    // makes both other entries "N/A".
    const bool gpio = buffer.Designation[pin] == 0;
    const bool output = gpio && buffer.Direction[pin] == 0;
    designations[pin] = DesignationEntry(buffer.Designation[pin], pin);
    directions[pin] = gpio ? Entry(buffer.Direction[pin], DirectionSuffix) : NotApplicable;
    outputValues[pin] = output ? Entry(buffer.Output_Value[pin], OutputValueSuffix) : NotApplicable;
  }
}

void Set_GP_Pin_Config(QString selector, PinTexts designations, PinTexts directions,
                       PinTexts outputValues, QString &code, QString &status)
{
  code.clear();
  status.clear();
  // All thirteen texts are checked before any conversion, so a rejected text leaves the buffer as
  // it was.
  if (!Accepted(selector) || !AllAccepted({&designations, &directions, &outputValues})) {
    Reject(code, status);
    return;
  }

  const uint8_t which = ConvertedByte(selector);
  GpPinConfig &buffer = GP_Pin_Config_Buffer;
  // A text that passes the check but is no number throws here, after the bytes of earlier pins are
  // already in the buffer.
  for (int pin = 0; pin < 4; ++pin) {
    buffer.Designation[pin] = ConvertedByte(designations[pin]);
    buffer.Direction[pin] = ConvertedByte(directions[pin]);
    buffer.Output_Value[pin] = ConvertedByte(outputValues[pin]);
  }

  const int32_t result = Bridge.SetGpPinConfiguration(which, buffer.Designation, buffer.Direction,
                                                      buffer.Output_Value);
  AnswerResult(result, code, status);
}

void Get_GP_Pin_Dir(QString selector, QString pin, QString &code, QString &status)
{
  CallWithTexts(AnswerDirection, Bridge.GetGpPinDirection, code, status, selector, pin);
}

void Set_GP_Pin_Dir(QString selector, QString pin, QString direction, QString &code,
                    QString &status)
{
  CallWithTexts(Bridge.SetGpPinDirection, code, status, selector, pin, direction);
}
