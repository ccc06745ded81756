#include "InterruptClock.h"

#include "Bridge.h"

#include <QLocale>

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <optional>

namespace {

const QString DutyCycleTexts[] = {QStringLiteral("0%"), QStringLiteral("25%"),
                                  QStringLiteral("50%"), QStringLiteral("75%")};

// The divisor is worked out in extended precision: 2 to the power n is exact up to n = 16383
// and overflows to infinity from 16384 on.
static_assert(std::numeric_limits<long double>::max_exponent == 16384,
              "the divisor needs an extended-precision long double");

// 2 to the power n in general format: at most 15 significant digits, the whole number while
// it has no more than 15 digits, else mantissa, "E" and the bare exponent; "INF" on overflow.
QString DivisorText(int32_t n)
{
  const long double value = std::ldexp(1.0L, n);
  if (std::isinf(value))
    return QStringLiteral("INF");

  // Correctly rounded to 15 significant digits: "d.dddddddddddddde+x".
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14Le", value);
  const QString text = QString::fromLatin1(buffer);
  const qsizetype e = text.indexOf(u'e');
  QString digits = text.left(e).remove(u'.');
  const int exponent = text.mid(e + 1).toInt();
  while (digits.size() > 1 && digits.endsWith(u'0'))
    digits.chop(1);

  if (exponent < 15) {
    // Fewer than 16 digits before the point: the whole number (n is never negative here).
    return digits.leftJustified(exponent + 1, u'0');
  }
  QString mantissa = digits.left(1);
  if (digits.size() > 1)
    mantissa += QLocale().decimalPoint() + digits.mid(1);
  return mantissa + u'E' + QString::number(exponent);
}

} // namespace

void Get_Int_Pin_Mode(QString selector, QString &code, QString &status)
{
  CallWithTexts(Bridge.GetInterruptPinMode, code, status, selector);
}

void Set_Int_Pin_Mode(QString selector, QString mode, QString &code, QString &status)
{
  CallWithTexts(Bridge.SetInterruptPinMode, code, status, selector, mode);
}

void Get_Clock_Pin_Div_Val(QString selector, QString &code, QString &status, QString &divisor)
{
  divisor.clear();
  const std::optional<int32_t> n =
      CallWithTexts(Bridge.GetClockPinDividerValue, code, status, selector);
  if (n && *n >= 0)
    divisor = DivisorText(*n);
}

void Get_Cl_Pin_Duty_Cycle(QString selector, QString &code, QString &status, QString &dutyCycle)
{
  dutyCycle.clear();
  const std::optional<int32_t> duty =
      CallWithTexts(Bridge.GetClockPinDutyCycle, code, status, selector);
  if (duty && *duty >= 0 && *duty < int32_t(std::size(DutyCycleTexts)))
    dutyCycle = DutyCycleTexts[*duty];
}

void Set_Clock_Pin_Config(QString selector, QString divider, QString dutyCycle, QString &code,
                          QString &status)
{
  CallWithTexts(Bridge.SetClockPinConfiguration, code, status, selector, divider, dutyCycle);
}
