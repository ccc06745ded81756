/*
 * Reads and writes the library's USB settings, each routine turning the library's result into code
 * and status texts. The getters pass the result to DecodeGetter with a table of status texts per
 * result. The 0-or-1 setters go through SetSwitch, which checks the text, limits the value, calls
 * the library and chooses texts from the setter's table. VID and PID are shown through Hex4 and
 * parsed as hexadecimal. Several paths leave an output unassigned.
 */
#include "UsbSettings.h"

#include "Bridge.h"

namespace {

// Status texts of a getter that decodes its result; a negative result is always "FAIL".
// nullptr leaves the status unassigned.
struct GetterStatuses {
  const char *zero;
  const char *one;
  const char *twoOrMore;
};

constexpr GetterStatuses PowerSourceRead = {"Bus-powered", "Self-powered", nullptr};
constexpr GetterStatuses WakeupRead = {"Disabled", "Enabled", nullptr};
// A result of 2 or more reads "FAIL" here, while the code still shows the number.
constexpr GetterStatuses SerialEnumerationRead = {"Disabled", "Enabled", "FAIL"};
// Every non-negative result gets the unit "mA", and the code text carries the value.
constexpr GetterStatuses CurrentRead = {"mA", "mA", "mA"};

// Negative results are tested first. With PowerSourceRead, result 1 gives "Self-powered" and
// result 2 reaches a null entry, so status keeps its old text.
void DecodeGetter(int32_t result, const GetterStatuses &statuses, QString &code, QString &status)
{
  code = CodeText(result);
  const char *text = result < 0    ? "FAIL"
                     : result == 0 ? statuses.zero
                     : result == 1 ? statuses.one
                                   : statuses.twoOrMore;
  if (text)
    status = QString::fromLatin1(text);
}

// How a 0-or-1 setter answers: the success status per value, and whether a positive
// result counts as failure (otherwise it leaves both texts unassigned).
struct SwitchSetter {
  const char *off;
  const char *on;
  bool positiveFails;
};

constexpr SwitchSetter PowerSourceWrite = {"Bus-Powered", "Self-Powered", true};
constexpr SwitchSetter WakeupWrite = {"Disabled", "Enabled", false};
constexpr SwitchSetter SerialEnumerationWrite = {"Disabled", "Enabled", false};

// The parameter type is a template so that one helper serves setters whose parameter types differ;
// BridgeArgument converts the checked value to that type.
template <typename Param>
void SetSwitch(const QString &text, const SwitchSetter &setter,
               int32_t(BRIDGE_CALL *function)(Param), QString &code, QString &status)
{
  // A text Accepted refuses goes to Reject, and the library is not called.
  if (!Accepted(text)) {
    Reject(code, status);
    return;
  }
  const int32_t value = Text_To_Int(text);
  // Values other than 0 and 1 never reach the library.
  if (value != 0 && value != 1) {
    code = CodeOutOfRange;
    status = StatusFail;
    return;
  }
  const int32_t result = function(BridgeArgument<Param>(value));
  if (result == 0) {
    code = CodeText(result);
    status = QString::fromLatin1(value == 1 ? setter.on : setter.off);
  } else if (result < 0 || setter.positiveFails) {
    code = CodeText(result);
    status = StatusFail;
  }
}

// At least 4 upper-case digits; a negative value shows its 32-bit two's complement.
QString Hex4(int32_t value)
{
  // 0x4D8 gives "04D8", and -1 gives "FFFFFFFF".
  return QString::number(static_cast<uint32_t>(value), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

void Get_VID_PID(QString &vid, QString &pid, QString &code)
{
  const int32_t vidResult = Bridge.GetUsbVid();
  // A failed VID read skips the PID call.
  if (vidResult < 0) {
    vid = StatusFail;
    pid = StatusFail;
    code = CodeRejected;
    return;
  }
  // The PID result is not checked, so a negative PID shows as eight hex digits.
  vid = Hex4(vidResult);
  pid = Hex4(Bridge.GetUsbPid());
  code = CodeText(0);
}

void Set_VID_PID(QString vid, QString pid, QString &code, QString &status)
{
  // Texts are cut before they are checked, so "12345" is taken as "1234" and extra characters
  // never cause a rejection.
  const QString vidCut = vid.left(4);
  const QString pidCut = pid.left(4);
  if (!Accepted(vidCut) || !Accepted(pidCut)) {
    Reject(code, status);
    return;
  }
  // The "$" prefix makes Text_To_Int read hexadecimal, so "04d8" is parsed as "$04d8".
  const int32_t vidValue = Text_To_Int(u'$' + vidCut);
  const int32_t pidValue = Text_To_Int(u'$' + pidCut);
  const int32_t result = Bridge.SetUsbVidPid(vidValue, pidValue);
  code = CodeText(result);
  // Only results 0 and -4 set the status; any other result leaves it as passed in.
  if (result == 0)
    status = StatusOk;
  else if (result == -4)
    status = StatusFail;
}

void Get_Power_Source(QString &status, QString &code)
{
  DecodeGetter(Bridge.GetUsbPowerSource(), PowerSourceRead, code, status);
}

void Set_Power_Source(QString value, QString &code, QString &status)
{
  SetSwitch(value, PowerSourceWrite, Bridge.SetUsbPowerSource, code, status);
}

void Get_Rem_Wakeup_Enable(QString &code, QString &status)
{
  DecodeGetter(Bridge.GetUsbRemoteWakeupEnable(), WakeupRead, code, status);
}

void Set_Rem_Wakeup_Enable(QString value, QString &code, QString &status)
{
  SetSwitch(value, WakeupWrite, Bridge.SetUsbRemoteWakeupEnable, code, status);
}

void Get_Current_Requirement(QString &code, QString &status)
{
  DecodeGetter(Bridge.GetUsbCurrentRequirement(), CurrentRead, code, status);
}

void Set_Current_Requirement(QString value, QString &code, QString &status)
{
  if (!Accepted(value)) {
    Reject(code, status);
    return;
  }
  // The value goes to the library with no range check.
  const int32_t result = Bridge.SetUsbCurrentRequirement(Text_To_Int(value));
  code = CodeText(result);
  status = result == 0 ? QStringLiteral("mA") : StatusFail;
}

void Get_Ser_Num_En_Enable(QString &code, QString &status)
{
  DecodeGetter(Bridge.GetSerialNumberEnumerationEnable(), SerialEnumerationRead, code, status);
}

void Set_Ser_Num_En_Enable(QString value, QString &code, QString &status)
{
  SetSwitch(value, SerialEnumerationWrite, Bridge.SetSerialNumberEnumerationEnable, code, status);
}

void Get_Connection_Status(QString &connection, QString &code)
{
  // Only the low 8 bits are compared, so a result of 257 also reads as connected.
  const uint8_t status = static_cast<uint8_t>(Bridge.GetConnectionStatus());
  if (status == 1) {
    connection = QStringLiteral("CON");
    code = CodeText(0);
  } else {
    connection = QStringLiteral("NO CON");
    code = CodeRejected;
  }
}

QString Get_Device_Count()
{
  return CodeText(Bridge.GetDevCount());
}
