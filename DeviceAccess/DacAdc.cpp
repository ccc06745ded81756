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
  CallWithTexts(Bridge.GetDacValue, code, status);
}

void Set_DAC_Vref(QString selector, QString reference, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetDacVoltageReference, code, status, selector, reference);
}

void Set_DAC_Value(QString selector, QString value, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetDacValue, code, status, selector, value);
}

void Set_ADC_Ref(QString selector, QString reference, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetAdcVoltageReference, code, status, selector, reference);
}
