// I2C transfers of up to 1024 bytes, and stopping a transfer.
#pragma once

#include "BridgeFunctions.h"
#include "Conventions.h"

#include <QStringList>

#include <array>

// The most bytes one transfer carries: the capacity of the data texts and of the buffers.
constexpr int32_t I2C_Transfer_Limit = bridge::I2cTransferMax;

// One text per byte of a transfer: entry i (1 to 1024), the byte of grid row i, is at
// index i - 1. Written entries hold the input notation; read entries "0" to "255".
using I2C_Data_Texts = std::array<QString, I2C_Transfer_Limit>;

// Sends entries 1 to n. Address, length and speed are converted before any entry is
// tested; the entries are converted only when all of them passed. A length outside
// 0 to 1024 is refused like a rejected input. The data are not changed.
void Write_I2C_Data(QString address, const I2C_Data_Texts &data, QString length, QString speed,
                    QString &code, QString &status);

// Fills entries 1 to n after a successful read; every entry is emptied first, so after a
// refused or failed read all of them are empty. A length outside 0 to 1024 is refused.
void Read_I2C_Data(QString address, QString length, QString speed, I2C_Data_Texts &data,
                   QString &code, QString &status);

void Stop_I2C_DataTransfer(QString &code, QString &status);

// The items of a pasted list of bytes, as a datasheet or an i2ctransfer line gives them:
// separated by spaces, commas, tabs or new lines. "0x" hex becomes the panel's "$" hex; every
// other item is kept as it is, for the write to check.
QStringList Byte_List_Items(const QString &list);

// A bus scan probes the addresses i2cdetect probes by default; the others are reserved.
constexpr int I2C_Scan_First = 0x08;
constexpr int I2C_Scan_Last = 0x77;
constexpr int I2C_Address_Count = 128;

// What the probe of one 7-bit address found.
enum class I2C_Probe : uint8_t { NotProbed, Acknowledged, NoAcknowledge, Failed };
using I2C_Bus_Map = std::array<I2C_Probe, I2C_Address_Count>;

// Probes every address from 0x08 to 0x77 with a transfer of count 0 at the speed given, also
// after a failure. Found lists the addresses that acknowledged as "$48 $50". A no-acknowledge
// is no failure: code "0" and "OK" unless a probe failed otherwise, then that first failure's
// code and "FAIL". A rejected speed text answers "-66" and "NoHEX" and probes nothing.
void Scan_I2C_Bus(QString speed, QString &found, I2C_Bus_Map &map, QString &code, QString &status);
