// Register reads and writes as i2cget and i2cset make them: the register's address written to
// the slave, then the bytes read from there or written after it.
#pragma once

#include "I2cTransfers.h"

// The most bytes one register read or write carries, as an SMBus block does.
constexpr int32_t I2C_Register_Count_Max = 32;

// The register's address as typed: "$" with one or two hex digits, or a decimal value up to
// 255, is one byte; "$" with three or four digits ($010F, $000F), or a decimal value up to
// 65535, is two, the high byte first. Answers the number of bytes, 0 for a longer or larger
// text. The text must have passed the check; one that is no number throws EConvertError.
int Register_Address_Bytes(const QString &text, uint8_t (&bytes)[2]);

// The row is the panel's own, so it refuses what i2cget and i2cset refuse, and says why: the
// texts are checked in the row's order (slave, register, count or bytes, then the speed), and
// the first one refused answers "-66" and "NoHEX: " with what its field takes: "slave $00 to
// $7F", "register 1 or 2 bytes", "count 1 to 32", "1 to 32 bytes", "byte 0 to 255" or "speed
// beside Read_I2C_Data". A text that passes the check but is no number throws EConvertError
// when the row reaches it, with code and status emptied, as every routine leaves them then.

// Reads count (1 to 32) bytes from the register. Where the library offers BridgeWriteRead,
// one transfer (a repeated start between the register's address and the read); where it has
// none, or answers ErrNotSupported for this transfer, WriteI2cData of the register's address,
// then ReadI2cData. The status says which calls were made: "OK, one transfer",
// "OK, write+read", "FAIL, one transfer", "FAIL, write" (the read was not made) or
// "FAIL, write+read"; the code is the last call's result. After a successful read the status
// goes on with the bytes in hex, as i2cget prints them ("OK, one transfer: $19 $80"), and
// entries 1 to count hold them; every entry is emptied first.
void Read_register(QString address, QString reg, QString count, QString speed, I2C_Data_Texts &data,
                   QString &code, QString &status);

// Writes the bytes after the register's address, in one WriteI2cData. The bytes are a list as
// the send grid's paste takes it ("$12 $34", "0x12,0x34"), 1 to 32 items of 0 to 255.
void Write_register(QString address, QString reg, QString bytes, QString speed, QString &code,
                    QString &status);
