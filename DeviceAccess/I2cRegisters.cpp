#include "I2cRegisters.h"

#include "Bridge.h"

#include <algorithm>

namespace {

const QString OneTransfer = QStringLiteral(", one transfer");
const QString WriteOnly = QStringLiteral(", write");
const QString WriteAndRead = QStringLiteral(", write+read");

void AnswerWay(int32_t result, const QString &way, QString &code, QString &status)
{
  AnswerResult(result, code, status);
  status += way;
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
  code.clear();
  status.clear();
  if (!Accepted(address) || !Accepted(reg) || !Accepted(count) || !Accepted(speed)) {
    Reject(code, status);
    return;
  }
  const uint8_t a = LowByte(Text_To_Int(address));
  uint8_t registerBytes[2] = {};
  const int registerCount = Register_Address_Bytes(reg, registerBytes);
  const int32_t n = Text_To_Int(count);
  const int32_t s = Text_To_Int(speed);
  if (registerCount == 0 || n < 1 || n > I2C_Register_Count_Max) {
    Reject(code, status);
    return;
  }

  // Both buffers as long as a transfer may be, as every transfer of the layer hands over: a
  // library that touches more than the count stays inside them.
  uint8_t message[I2C_Transfer_Limit] = {};
  std::copy(registerBytes, registerBytes + registerCount, message);
  uint8_t buffer[I2C_Transfer_Limit] = {};
  int32_t result = bridge::ErrNotSupported;
  if (BridgeOptional.BridgeWriteRead) {
    result = BridgeOptional.BridgeWriteRead(a, message, registerCount, buffer, n, s);
    if (result != bridge::ErrNotSupported)
      AnswerWay(result, OneTransfer, code, status);
  }
  if (result == bridge::ErrNotSupported) {
    result = Bridge.WriteI2cData(a, message, registerCount, s);
    if (result < 0) {
      AnswerWay(result, WriteOnly, code, status);
      return;
    }
    result = Bridge.ReadI2cData(a, buffer, n, s);
    AnswerWay(result, WriteAndRead, code, status);
  }
  if (result < 0)
    return;
  for (int32_t i = 0; i < n; ++i)
    data[i] = QString::number(buffer[i]);
}

void Write_register(QString address, QString reg, QString bytes, QString speed, QString &code,
                    QString &status)
{
  code.clear();
  status.clear();
  QString refusal;
  const QStringList items = Byte_List_Items(bytes, I2C_Register_Count_Max + 1, refusal);
  bool accepted = Accepted(address) && Accepted(reg) && Accepted(speed) && !items.isEmpty() &&
                  items.size() <= I2C_Register_Count_Max;
  for (const QString &item : items)
    accepted = accepted && Accepted(item);
  if (!accepted) {
    Reject(code, status);
    return;
  }
  const uint8_t a = LowByte(Text_To_Int(address));
  uint8_t registerBytes[2] = {};
  const int registerCount = Register_Address_Bytes(reg, registerBytes);
  const int32_t s = Text_To_Int(speed);
  if (registerCount == 0) {
    Reject(code, status);
    return;
  }
  uint8_t message[I2C_Transfer_Limit] = {};
  std::copy(registerBytes, registerBytes + registerCount, message);
  for (qsizetype i = 0; i < items.size(); ++i)
    message[registerCount + i] = LowByte(Text_To_Int(items[i]));
  AnswerResult(Bridge.WriteI2cData(a, message, registerCount + int32_t(items.size()), s), code,
               status);
}
