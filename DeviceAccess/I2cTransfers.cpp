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

QString I2C_Address_Text(int address)
{
  return QStringLiteral("$%1").arg(address, 2, 16, QLatin1Char('0')).toUpper();
}

bool I2C_Scan_Reads(int address)
{
  return (address >= 0x30 && address <= 0x37) || (address >= 0x50 && address <= 0x5F);
}

bool I2C_Scan_Speed(const QString &speed, int32_t &s, QString &code, QString &status)
{
  if (!Accepted(speed)) {
    Reject(code, status);
    return false;
  }
  s = Text_To_Int(speed);
  return true;
}

void Probe_I2C_Bus(int32_t s, QString &found, I2C_Bus_Map &map, QString &code, QString &status,
                   const I2C_Scan_Step &step, const I2C_Scan_Answer &answered)
{
  found.clear();
  map.fill(I2C_Probe::NotProbed);
  code.clear();
  status.clear();
  uint8_t buffer[I2C_Transfer_Limit] = {};
  QStringList acknowledged;
  int32_t firstFailure = 0;
  bool stopped = false;
  for (int address = I2C_Scan_First; address <= I2C_Scan_Last; ++address) {
    if (step && !step(address)) {
      stopped = true;
      break;
    }
    const auto slave = static_cast<uint8_t>(address);
    const int32_t result = I2C_Scan_Reads(address) ? Bridge.ReadI2cData(slave, buffer, 1, s)
                                                   : Bridge.WriteI2cData(slave, buffer, 0, s);
    if (result >= 0) {
      map[address] = I2C_Probe::Acknowledged;
      acknowledged << I2C_Address_Text(address);
    } else if (result == bridge::ErrI2cNoAck) {
      map[address] = I2C_Probe::NoAcknowledge;
    } else {
      map[address] = I2C_Probe::Failed;
      if (firstFailure == 0)
        firstFailure = result;
    }
    if (answered)
      answered(address, map[address], result);
  }
  found = acknowledged.join(u' ');
  AnswerResult(firstFailure, code, status);
  if (stopped)
    status = StatusStopped;
}

void Scan_I2C_Bus(QString speed, QString &found, I2C_Bus_Map &map, QString &code, QString &status)
{
  found.clear();
  map.fill(I2C_Probe::NotProbed);
  code.clear();
  status.clear();
  int32_t s = 0;
  if (I2C_Scan_Speed(speed, s, code, status))
    Probe_I2C_Bus(s, found, map, code, status);
}

namespace {

// An i2ctransfer message: r or w, the length (? for a length the slave sends), and @ with the
// address, in any base strtol takes.
bool IsTransferMessage(QStringView item)
{
  static const QRegularExpression message(
      QStringLiteral("^[rw]([0-9]+|\\?)(@(0x[0-9a-f]+|[0-9]+))?$"),
      QRegularExpression::CaseInsensitiveOption);
  return message.match(item).hasMatch();
}

bool IsSeparator(QChar c)
{
  return c.isSpace() || c == u',';
}

// What the refusal quotes of an item that may be megabytes long.
QString Quoted(QStringView item)
{
  constexpr qsizetype Shown = 16;
  return item.size() <= Shown ? item.toString() : item.left(Shown).toString() + u'\u2026';
}

} // namespace

QStringList Byte_List_Items(const QString &list, qsizetype most, QString &refusal)
{
  refusal.clear();
  QStringList items;
  qsizetype at = 0;
  while (items.size() < most) {
    while (at < list.size() && IsSeparator(list[at]))
      ++at;
    if (at == list.size())
      break;
    const qsizetype start = at;
    while (at < list.size() && !IsSeparator(list[at]))
      ++at;
    const QStringView item = QStringView(list).mid(start, at - start);
    const bool hex = item.startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const qsizetype length = hex ? item.size() - 1 : item.size();
    if (IsTransferMessage(item))
      continue;
    if (length <= Byte_Text_Max) {
      items << (hex ? u'$' + item.mid(2).toString() : item.toString());
    } else {
      refusal = QStringLiteral("Nothing pasted: item %1, \"%2\", is longer than a byte's text "
                               "such as 255 or $FF")
                    .arg(items.size() + 1)
                    .arg(Quoted(item));
      return {};
    }
  }
  return items;
}
