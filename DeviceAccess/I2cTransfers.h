// I2C transfers of up to 1024 bytes, and stopping a transfer.
#pragma once

#include "BridgeFunctions.h"
#include "Conventions.h"

#include <QStringList>

#include <array>
#include <functional>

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

// The longest text of a byte a pasted item may be: "255" or "$FF".
constexpr int Byte_Text_Max = 3;

// The items of a pasted list of bytes, as a datasheet or an i2ctransfer line gives them, up to
// the given number of items: separated by commas or any space (no-break, thin and ideographic
// ones included). "0x" hex becomes the panel's "$" hex; an i2ctransfer message such as w3@0x50
// or r2 is left out, and so is what a whole command line puts before its first message: the
// name i2ctransfer, the options -y, -f, -v and -a, and the bus ("i2ctransfer -y 1 w3@0x50 0x00
// 0x10 0x20" gives $00 $10 $20; "1 w1@0x50 7" gives 7). Every other item is kept as it is, for
// the write to check. An item longer than a byte's text, or a command line with anything else
// before its first message, or with no bus or no message, refuses the whole list: no items, and
// the reason.
QStringList Byte_List_Items(const QString &list, qsizetype most, QString &refusal);

// A bus scan probes the addresses i2cdetect probes by default; the others are reserved.
constexpr int I2C_Scan_First = 0x08;
constexpr int I2C_Scan_Last = 0x77;
constexpr int I2C_Address_Count = 128;

// What the probe of one 7-bit address found.
enum class I2C_Probe : uint8_t { NotProbed, Acknowledged, NoAcknowledge, Failed };
using I2C_Bus_Map = std::array<I2C_Probe, I2C_Address_Count>;

// A 7-bit address as the scan lists it: "$48".
QString I2C_Address_Text(int address);

// The status of a scan ended before its last address.
inline const QString StatusStopped = QStringLiteral("Stopped");

// True where a scan reads one byte, as i2cdetect does: a write there, even of no data, can
// corrupt some EEPROMs (0x50 to 0x5F) or set a memory module's write protection (0x30 to 0x37).
bool I2C_Scan_Reads(int address);

// The speed text of a scan, checked and converted. False for a rejected text, with "-66" and
// "NoHEX"; a text that is no number throws EConvertError.
bool I2C_Scan_Speed(const QString &speed, int32_t &s, QString &code, QString &status);

// Asked with each address before it is probed, on the thread that scans; false ends the scan.
using I2C_Scan_Step = std::function<bool(int address)>;
// Told each address's answer as soon as it is probed, on the thread that scans: what the map
// shows there, and the library's result.
using I2C_Scan_Answer = std::function<void(int address, I2C_Probe probe, int32_t result)>;

// Probes the addresses from 0x08 to 0x77 in order at speed s, one at a time and also after a
// failure: a read of one byte where I2C_Scan_Reads, else a transfer of count 0. Found lists
// the addresses that acknowledged as "$48 $50". A no-acknowledge is no failure: code "0" and
// "OK" unless a probe failed otherwise, then that first failure's code and "FAIL". A scan the
// step ends shows what it probed, with that code and "Stopped".
void Probe_I2C_Bus(int32_t s, QString &found, I2C_Bus_Map &map, QString &code, QString &status,
                   const I2C_Scan_Step &step = {}, const I2C_Scan_Answer &answered = {});

// The speed checked and converted, then the whole bus probed: a rejected speed text answers
// "-66" and "NoHEX" and probes nothing.
void Scan_I2C_Bus(QString speed, QString &found, I2C_Bus_Map &map, QString &code, QString &status);
