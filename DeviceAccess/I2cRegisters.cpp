#include "I2cRegisters.h"

#include "Bridge.h"
#include "BridgeCodes.h"

#include <algorithm>
#include <limits>

namespace {

const QString OneTransfer = QStringLiteral(", one transfer");
const QString WriteOnly = QStringLiteral(", write");
const QString WriteAndRead = QStringLiteral(", write+read");

void AnswerWay(int32_t result, const QString &way, QString &code, QString &status)
{
  AnswerResult(result, code, status);
  status += way;
}

// What each field of the row takes, as a refusal names it.
const QString TakesSlave = QStringLiteral("slave $00 to $7F");
const QString TakesRegister = QStringLiteral("register 1 or 2 bytes");
const QString TakesCount = QStringLiteral("count 1 to 32");
const QString TakesBytes = QStringLiteral("1 to 32 bytes");
const QString TakesByte = QStringLiteral("byte 0 to 255");
const QString TakesSpeed = QStringLiteral("speed beside Read_I2C_Data");

// Where a read or a write goes, and at which speed.
struct Target {
  uint8_t slave = 0;
  uint8_t registerBytes[2] = {};
  int registerCount = 0;
  int32_t speed = 0;
};

// The row's texts checked and converted one after the other, in the row's order. The first text
// its field does not take refuses the row: the refusal says what that field takes, and the texts
// after it are neither checked nor converted.
class RowCheck {
public:
  // The text's value where it is accepted and lies in low to high.
  int32_t Value(const QString &text, int32_t low, int32_t high, const QString &takes)
  {
    if (refusal_)
      return 0;
    if (!Accepted(text)) {
      refusal_ = takes;
      return 0;
    }
    const int32_t value = Text_To_Int(text);
    if (value < low || value > high)
      refusal_ = takes;
    return value;
  }

  // The slave and the register's address; the speed is checked last, as it is not the row's.
  Target TargetOf(const QString &slave, const QString &reg)
  {
    Target target;
    target.slave = LowByte(Value(slave, 0, bridge::I2cAddressMax, TakesSlave));
    if (!refusal_) {
      if (Accepted(reg))
        target.registerCount = Register_Address_Bytes(reg, target.registerBytes);
      if (target.registerCount == 0)
        refusal_ = TakesRegister;
    }
    return target;
  }

  int32_t Speed(const QString &speed)
  {
    return Value(speed, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                 TakesSpeed);
  }

  // The bytes of a list as the send grid's paste splits it.
  QList<uint8_t> Bytes(const QString &list)
  {
    QList<uint8_t> bytes;
    if (refusal_)
      return bytes;
    QString notBytes;
    const QStringList items = Byte_List_Items(list, I2C_Register_Count_Max + 1, notBytes);
    if (!notBytes.isEmpty()) {
      refusal_ = TakesByte;
      return bytes;
    }
    if (items.isEmpty() || items.size() > I2C_Register_Count_Max) {
      refusal_ = TakesBytes;
      return bytes;
    }
    for (const QString &item : items)
      bytes << LowByte(Value(item, 0, 0xFF, TakesByte));
    return bytes;
  }

  const std::optional<QString> &Refusal() const { return refusal_; }

private:
  std::optional<QString> refusal_;
};

// The bytes read, as the status shows them after the way: "$19 $80".
QString HexBytes(const uint8_t *bytes, int32_t count)
{
  QStringList texts;
  for (int32_t i = 0; i < count; ++i)
    texts << Byte_Text(bytes[i]);
  return texts.join(u' ');
}

} // namespace

int Register_Address_Bytes(const QString &text, uint8_t (&bytes)[2])
{
  const int32_t value = Text_To_Int(text);
  const bool hex = text.startsWith(u'$');
  int count = 0;
  if (hex ? text.size() <= 3 : value <= 0xFF)
    count = 1;
  else if (hex ? text.size() <= 5 : value <= 0xFFFF)
    count = 2;
  bytes[0] = count == 2 ? LowByte(value >> 8) : LowByte(value);
  bytes[1] = LowByte(value);
  return count;
}

void Read_register(QString address, QString reg, QString count, QString speed, I2C_Data_Texts &data,
                   QString &code, QString &status)
{
  for (QString &entry : data)
    entry.clear();
  // Emptied before the row is checked, as its conversions may throw.
  code.clear();
  status.clear();
  RowCheck check;
  Target target = check.TargetOf(address, reg);
  const int32_t n = check.Value(count, 1, I2C_Register_Count_Max, TakesCount);
  target.speed = check.Speed(speed);
  if (!StartAnswer(code, status, check.Refusal()))
    return;

  // Both buffers as long as a transfer may be, as every transfer of the layer hands over: a
  // library that touches more than the count stays inside them.
  uint8_t message[I2C_Transfer_Limit] = {};
  std::copy(target.registerBytes, target.registerBytes + target.registerCount, message);
  uint8_t buffer[I2C_Transfer_Limit] = {};
  const uint8_t a = target.slave;
  const int32_t s = target.speed;
  int32_t result = bridge::ErrNotSupported;
  if (BridgeOptional.BridgeWriteRead) {
    result = BridgeOptional.BridgeWriteRead(a, message, target.registerCount, buffer, n, s);
    if (result != bridge::ErrNotSupported)
      AnswerWay(result, OneTransfer, code, status);
  }
  if (result == bridge::ErrNotSupported) {
    result = Bridge.WriteI2cData(a, message, target.registerCount, s);
    if (result < 0) {
      AnswerWay(result, WriteOnly, code, status);
      return;
    }
    result = Bridge.ReadI2cData(a, buffer, n, s);
    AnswerWay(result, WriteAndRead, code, status);
  }
  if (result < 0)
    return;
  status += QStringLiteral(": ") + HexBytes(buffer, n);
  for (int32_t i = 0; i < n; ++i)
    data[i] = QString::number(buffer[i]);
}

void Write_register(QString address, QString reg, QString bytes, QString speed, QString &code,
                    QString &status)
{
  code.clear();
  status.clear();
  RowCheck check;
  Target target = check.TargetOf(address, reg);
  const QList<uint8_t> values = check.Bytes(bytes);
  target.speed = check.Speed(speed);
  if (!StartAnswer(code, status, check.Refusal()))
    return;
  uint8_t message[I2C_Transfer_Limit] = {};
  std::copy(target.registerBytes, target.registerBytes + target.registerCount, message);
  std::copy(values.begin(), values.end(), message + target.registerCount);
  AnswerResult(Bridge.WriteI2cData(target.slave, message,
                                   target.registerCount + int32_t(values.size()), target.speed),
               code, status);
}
