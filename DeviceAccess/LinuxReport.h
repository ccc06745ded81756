// What the Linux library says about its last DllInit (its extra export LinuxBridgeReport,
// tab-separated lines), and the texts the Initialize tab makes of it: why, what to do, and
// which key chooses an adapter. QtCore only.
#pragma once

#include "BridgeFunctions.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ReportAdapter {
  QString bus, name, usbId, serial; // usbId "VVVV:PPPP"; usbId and serial empty without USB
};

struct ReportKey {
  QString name, value, source; // source "environment" or "file"
};

struct ReportDenied {
  QString path, group, mode;
};

struct ReportSide {
  bool present = false;
  int code = 0;
  QString reason;
};

struct LinuxReport {
  bool present = false; // a result line was read
  int result = 0;
  QString reason;
  QList<ReportAdapter> adapters;
  QString chosen; // bus in use, when result is 0
  QList<ReportKey> keys;
  QList<ReportDenied> denied;
  ReportSide gpio, iio;
  QStringList notes;
  // The library's configuration file, or empty with configMissing saying why it has none;
  // both empty when the library does not say.
  QString configFile, configMissing;
  ReportSide save; // the last LinuxBridgeSaveKey: its answer, and the file or why not
  QString cut;     // when the report was too long to read whole: the mark that says so
};

// Reports longer than this are cut, with a mark.
constexpr int32_t LinuxReportMaxBytes = 64 << 20;

// Reads the lines; unknown kinds and lines with too few fields are skipped.
LinuxReport ParseLinuxReport(const QString &text);

// "i2c-7 My USB adapter" for the adapter in use, empty when none is.
QString AdapterInUse(const LinuxReport &report);

// Why DllInit answered as it did and what the user can do, in paragraphs of plain text.
QString ExplainLinuxReport(const LinuxReport &report);

// For a node the user may not open: which group or rule gives access.
QString AccessAdvice(const ReportDenied &denied);

// The key and value that keep choosing this adapter at later starts: its USB identity where
// that names it alone (with the serial when there is one), else its bus number.
struct KeyChoice {
  QString key, value;
};
KeyChoice LastingKey(const ReportAdapter &adapter, const QList<ReportAdapter> &all);

// The Linux library's two extra exports, looked up in the bound library; both are null on any
// other library.
struct LinuxExtras {
  int32_t(BRIDGE_CALL *report)(char *text, int32_t size) = nullptr;
  int32_t(BRIDGE_CALL *saveKey)(const char *key, const char *value) = nullptr;
};
LinuxExtras FindLinuxExtras();

// The report of the last DllInit, read whole (its length asked first, asked again while it
// grows; no terminator trusted) and parsed. One longer than maxBytes is cut there, with a mark.
LinuxReport ReadLinuxReport(const LinuxExtras &extras, int32_t maxBytes = LinuxReportMaxBytes);

// Stores the choice in the library's own configuration file; the library's code, and the
// sentence that says where it was saved or why not. `last` is the report of the start the
// choice was made from.
struct SaveResult {
  int32_t code = 0;
  QString said;
};
SaveResult SaveLinuxKey(const LinuxExtras &extras, const KeyChoice &choice,
                        const LinuxReport &last);
