// USB settings and presence: VID/PID, power source, remote wake-up, current requirement,
// serial-number enumeration, connection status and device count.
//
// These routines never clear an output: one that a path does not assign keeps the text the
// caller passed in (the window always passes empty texts).
#pragma once

#include "Conventions.h"

// VID and PID in upper-case hexadecimal, at least 4 digits; code "0" once the VID was read.
// A failed VID read gives "FAIL", "FAIL", "-66" and the PID is not read.
void Get_VID_PID(QString &vid, QString &pid, QString &code);

// Each text cut to its first 4 characters and read as hexadecimal ("$" put in front).
void Set_VID_PID(QString vid, QString pid, QString &code, QString &status);

// The status comes first here.
void Get_Power_Source(QString &status, QString &code);
void Set_Power_Source(QString value, QString &code, QString &status);

void Get_Rem_Wakeup_Enable(QString &code, QString &status);
void Set_Rem_Wakeup_Enable(QString value, QString &code, QString &status);

void Get_Current_Requirement(QString &code, QString &status);
void Set_Current_Requirement(QString value, QString &code, QString &status);

void Get_Ser_Num_En_Enable(QString &code, QString &status);
void Set_Ser_Num_En_Enable(QString value, QString &code, QString &status);

// "CON" and "0" when the low 8 bits of the result are 1, else "NO CON" and "-66".
void Get_Connection_Status(QString &connection, QString &code);

// The library's count in decimal, whatever its value.
QString Get_Device_Count();
