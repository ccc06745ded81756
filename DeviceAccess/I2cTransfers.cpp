#include "I2cTransfers.h"

#include "Bridge.h"
#include "BridgeCodes.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// A longer or negative count would run past the data texts and the byte buffer.
bool WithinLimit(int32_t count)
{
  return count >= 0 && count <= I2C_Transfer_Limit;
}

// Empties code and status, checks the address, length and speed texts, then converts them in
// this order. False, with the rejection's answer, for a rejected text or a length beyond the
// limit.
bool TransferArguments(const QString &address, const QString &length, const QString &speed,
                       int32_t &a, int32_t &n, int32_t &s, QString &code, QString &status)
{
  if (!Checked(code, status, address, length, speed))
    return false;
  a = Text_To_Int(address);
  n = Text_To_Int(length);
  s = Text_To_Int(speed);
  if (WithinLimit(n))
    return true;
  Reject(code, status);
  return false;
}

} // namespace

void Write_I2C_Data(QString address, const I2C_Data_Texts &data, QString length, QString speed,
                    QString &code, QString &status)
{
  int32_t a = 0, n = 0, s = 0;
  if (!TransferArguments(address, length, speed, a, n, s, code, status))
    return;
  if (!std::all_of(data.begin(), data.begin() + n, Accepted)) {
    Reject(code, status);
    return;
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
  int32_t a = 0, n = 0, s = 0;
  if (!TransferArguments(address, length, speed, a, n, s, code, status))
    return;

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
  return Byte_Text(address);
}

bool I2C_Scan_Reads(int address)
{
  return (address >= 0x30 && address <= 0x37) || (address >= 0x50 && address <= 0x5F);
}

bool I2C_Scan_Speed(const QString &speed, int32_t &s, QString &code, QString &status)
{
  if (!Checked(code, status, speed))
    return false;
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

// The item that starts at or after at, which is moved past it; empty at the list's end.
QStringView NextItem(const QString &list, qsizetype &at)
{
  while (at < list.size() && IsSeparator(list[at]))
    ++at;
  const qsizetype start = at;
  while (at < list.size() && !IsSeparator(list[at]))
    ++at;
  return QStringView(list).mid(start, at - start);
}

bool IsCommandName(QStringView item)
{
  return item == u"i2ctransfer" || item.endsWith(u"/i2ctransfer");
}

// An option, not a negative number such as -5.
bool IsOption(QStringView item)
{
  return item.size() >= 2 && item[0] == u'-' && (item[1].isLetter() || item[1] == u'-');
}

// The options a transfer may be written with: -y, -f, -v and -a, alone or together (-yf).
bool IsTransferOption(QStringView item)
{
  return item.size() >= 2 && item[0] == u'-' &&
         std::all_of(item.begin() + 1, item.end(),
                     [](QChar c) { return QStringView(u"yfva").contains(c); });
}

// What the refusal quotes of an item that may be megabytes long.
QString Quoted(QStringView item)
{
  constexpr qsizetype Shown = 16;
  return item.size() <= Shown ? item.toString() : item.left(Shown).toString() + u'\u2026';
}

// Where the bytes of a pasted list start. An i2ctransfer line puts the command's name, its
// options and the bus before its first message, and none of them is a byte: a list that starts
// with the name or an option is read as such a line, and one item before a message is its bus.
// A line with anything else there (sudo before the name), or without a bus or a message, is
// refused, and refusal says why.
qsizetype BytesStart(const QString &list, QString &refusal)
{
  qsizetype at = 0;
  const QStringView first = NextItem(list, at);
  if (!IsCommandName(first) && !IsOption(first)) {
    const qsizetype afterFirst = at;
    const QStringView second = NextItem(list, at);
    if (IsCommandName(second)) {
      refusal =
          QStringLiteral("Nothing pasted: \"%1\" stands before i2ctransfer").arg(Quoted(first));
      return 0;
    }
    const bool bus = !first.isEmpty() && !IsTransferMessage(first) && IsTransferMessage(second);
    return bus ? afterFirst : 0;
  }
  at = 0;
  bool bus = false;
  for (bool named = false;; named = true) {
    const qsizetype before = at;
    const QStringView item = NextItem(list, at);
    if (item.isEmpty()) {
      refusal = QStringLiteral("Nothing pasted: the i2ctransfer line holds no message such as "
                               "w3@0x50");
      return 0;
    }
    if (IsTransferMessage(item)) {
      if (bus)
        return before;
      refusal = QStringLiteral("Nothing pasted: the i2ctransfer line names no bus before its "
                               "first message");
      return 0;
    }
    if (!named && IsCommandName(item))
      continue;
    if (IsOption(item) && !IsTransferOption(item)) {
      refusal = QStringLiteral("Nothing pasted: the i2ctransfer option \"%1\" is none of -y, -f, "
                               "-v, -a")
                    .arg(Quoted(item));
      return 0;
    }
    if (IsOption(item))
      continue;
    if (!bus) {
      bus = true;
      continue;
    }
    refusal = QStringLiteral("Nothing pasted: \"%1\" is neither i2ctransfer, its option -y, -f, "
                             "-v or -a, nor the bus")
                  .arg(Quoted(item));
    return 0;
  }
}

} // namespace

QStringList Byte_List_Items(const QString &list, qsizetype most, QString &refusal)
{
  refusal.clear();
  qsizetype at = BytesStart(list, refusal);
  if (!refusal.isEmpty())
    return {};
  QStringList items;
  while (items.size() < most) {
    const QStringView item = NextItem(list, at);
    if (item.isEmpty())
      break;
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
