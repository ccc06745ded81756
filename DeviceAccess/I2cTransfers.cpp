#include "I2cTransfers.h"

#include "Bridge.h"
#include "BridgeCodes.h"

#include <QRegularExpression>

namespace {

// A longer or negative count would run past the data texts and the byte buffer.
bool WithinLimit(int32_t count)
{
  return count >= 0 && count <= I2C_Transfer_Limit;
}

// Checks the address, length and speed texts, then converts them in this order. False for a
// rejected text or a length beyond the limit.
bool TransferArguments(const QString &address, const QString &length, const QString &speed,
                       int32_t &a, int32_t &n, int32_t &s)
{
  if (!Accepted(address) || !Accepted(length) || !Accepted(speed))
    return false;
  a = Text_To_Int(address);
  n = Text_To_Int(length);
  s = Text_To_Int(speed);
  return WithinLimit(n);
}

} // namespace

void Write_I2C_Data(QString address, const I2C_Data_Texts &data, QString length, QString speed,
                    QString &code, QString &status)
{
  code.clear();
  status.clear();
  int32_t a = 0, n = 0, s = 0;
  if (!TransferArguments(address, length, speed, a, n, s)) {
    Reject(code, status);
    return;
  }
  for (int32_t i = 0; i < n; ++i) {
    if (!Accepted(data[i])) {
      Reject(code, status);
      return;
    }
  }

  // Zeroed, so that a library reading past the count never sees stale stack memory.
  uint8_t buffer[I2C_Transfer_Limit] = {};
  for (int32_t i = 0; i < n; ++i)
    buffer[i] = LowByte(Text_To_Int(data[i]));
  AnswerResult(Bridge.WriteI2cData(LowByte(a), buffer, n, s), code, status);
}

void Read_I2C_Data(QString address, QString length, QString speed, I2C_Data_Texts &data,
                   QString &code, QString &status)
{
  for (QString &entry : data)
    entry.clear();
  code.clear();
  status.clear();
  int32_t a = 0, n = 0, s = 0;
  if (!TransferArguments(address, length, speed, a, n, s)) {
    Reject(code, status);
    return;
  }

  // Zeroed, so that bytes a library leaves unfilled never show stale stack memory.
  uint8_t buffer[I2C_Transfer_Limit] = {};
  const int32_t result = Bridge.ReadI2cData(LowByte(a), buffer, n, s);
  AnswerResult(result, code, status);
  // After a failure the buffer holds whatever the library left there.
  if (result < 0)
    return;
  for (int32_t i = 0; i < n; ++i)
    data[i] = QString::number(buffer[i]);
}

void Stop_I2C_DataTransfer(QString &code, QString &status)
{
  code.clear();
  status.clear();
  AnswerResult(Bridge.StopI2cDataTransfer(), code, status);
}

void Scan_I2C_Bus(QString speed, QString &found, I2C_Bus_Map &map, QString &code, QString &status)
{
  found.clear();
  map.fill(I2C_Probe::NotProbed);
  code.clear();
  status.clear();
  if (!Accepted(speed)) {
    Reject(code, status);
    return;
  }
  const int32_t s = Text_To_Int(speed);

  uint8_t buffer[I2C_Transfer_Limit] = {};
  QStringList acknowledged;
  int32_t firstFailure = 0;
  for (int address = I2C_Scan_First; address <= I2C_Scan_Last; ++address) {
    const int32_t result = Bridge.WriteI2cData(static_cast<uint8_t>(address), buffer, 0, s);
    if (result >= 0) {
      map[address] = I2C_Probe::Acknowledged;
      acknowledged << QStringLiteral("$%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
    } else if (result == bridge::ErrI2cNoAck) {
      map[address] = I2C_Probe::NoAcknowledge;
    } else {
      map[address] = I2C_Probe::Failed;
      if (firstFailure == 0)
        firstFailure = result;
    }
  }
  found = acknowledged.join(u' ');
  AnswerResult(firstFailure, code, status);
}

QStringList Byte_List_Items(const QString &list)
{
  static const QRegularExpression separators(QStringLiteral("[\\s,]+"));
  QStringList items = list.split(separators, Qt::SkipEmptyParts);
  for (QString &item : items)
    if (item.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
      item.replace(0, 2, u'$');
  return items;
}
