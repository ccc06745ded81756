/*
 * Each routine hands its texts to CallWithTexts with a bridge table member read at the call. The
 * two reference getters decode the result through AnswerReference and one shared table, and the
 * rest answer by AnswerResult. Setters convert the selector first.
 */
#include "DacAdc.h"

#include "Bridge.h"

#include <iterator>

namespace {

// One table for the DAC and the ADC reference.
const QString VoltageReferenceTexts[] = {QStringLiteral("Vdd (default)"), QStringLiteral("1.024V"),
                                         QStringLiteral("2.048V"), QStringLiteral("4.096V")};

// A code beyond the table leaves the status empty.
void AnswerReference(int32_t result, QString &code, QString &status)
{
  // The code text is set for every result: 2 gives "2" and "2.048V", and -3 gives "-3" and "FAIL".
  code = CodeText(result);
  if (result < 0)
    status = StatusFail;
  else if (result < int32_t(std::size(VoltageReferenceTexts)))
    status = VoltageReferenceTexts[result];
}

} // namespace

// With no texts the check's fold is true, so the bridge is always called.
void Get_DAC_Vref(QString &code, QString &status)
{
  CallWithTexts(AnswerReference, Bridge.GetDacVoltageReference, code, status);
}

void Get_ADC_Ref(QString &code, QString &status)
{
  CallWithTexts(AnswerReference, Bridge.GetAdcVoltageReference, code, status);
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
