#include "DacAdc.h"

#include "Bridge.h"

#include <iterator>

namespace {

// One table for the DAC and the ADC reference.
const QString VoltageReferenceTexts[] = {QStringLiteral("Vdd (default)"), QStringLiteral("1.024V"),
                                         QStringLiteral("2.048V"), QStringLiteral("4.096V")};

void GetReference(int32_t(BRIDGE_CALL *function)(), QString &code, QString &status)
{
  code.clear();
  status.clear();
  const int32_t result = function();
  code = CodeText(result);
  if (result < 0)
    status = StatusFail;
  else if (result < int32_t(std::size(VoltageReferenceTexts)))
    status = VoltageReferenceTexts[result];
}

void SetBySelector(int32_t(BRIDGE_CALL *function)(int32_t, int32_t), const QString &selector,
                   const QString &setting, QString &code, QString &status)
{
  code.clear();
  status.clear();
  if (!Accepted(selector) || !Accepted(setting)) {
    Reject(code, status);
    return;
  }
  const int32_t selectorValue = Text_To_Int(selector);
  const int32_t settingValue = Text_To_Int(setting);
  const int32_t result = function(selectorValue, settingValue);
  AnswerResult(result, code, status);
}

} // namespace

void Get_DAC_Vref(QString &code, QString &status)
{
  GetReference(Bridge.GetDacVoltageReference, code, status);
}

void Get_ADC_Ref(QString &code, QString &status)
{
  GetReference(Bridge.GetAdcVoltageReference, code, status);
}

void Get_Dac_Value(QString &code, QString &status)
{
  code.clear();
  status.clear();
  const int32_t result = Bridge.GetDacValue();
  AnswerResult(result, code, status);
}

void Set_DAC_Vref(QString selector, QString reference, QString &code, QString &status)
{
  SetBySelector(Bridge.SetDacVoltageReference, selector, reference, code, status);
}

void Set_DAC_Value(QString selector, QString value, QString &code, QString &status)
{
  SetBySelector(Bridge.SetDacValue, selector, value, code, status);
}

void Set_ADC_Ref(QString selector, QString reference, QString &code, QString &status)
{
  SetBySelector(Bridge.SetAdcVoltageReference, selector, reference, code, status);
}
