// What the bound library says about its last DllInit and its last save (the optional
// BridgeReport, lines of the kinds in BridgeOptional.h), and the texts the Initialize tab
// makes of it; choosing an adapter for this run and saving that choice through the library.
// Nothing here knows which library it is: what a library knows it says in its report. QtCore
// only.
#pragma once

#include "BridgeFunctions.h"

#include <QList>
#include <QString>
#include <QStringList>

struct ReportAdapter {
  QString id, name, usbId, serial; // usbId "VVVV:PPPP"; usbId and serial empty without USB
  QString choiceKey, choiceValue;  // what chooses it; empty when the report names nothing
};

struct ReportKey {
  QString name, value, source;
};

struct ReportPart {
  QString name;
  int code = 0;
  QString text;
};

struct ReportSave {
  bool present = false;
  int code = 0;
  QString words, advice;
};

struct StartReport {
  bool present = false; // a result line was read
  int result = 0;
  QString reason;
  QList<ReportAdapter> adapters;
  QString chosen; // id of the adapter in use, when result is 0
  QList<ReportKey> keys;
  QList<ReportPart> parts;
  QStringList explained; // the library's paragraphs, in order
  QStringList notes;
  QString configFile; // the library's configuration file; empty when it has none or says none
  ReportSave save;    // the last save: its answer, where or why not
  QString cut;        // when the report was too long to read whole: the mark that says so
};

// Reports longer than this are cut, with a mark.
constexpr int32_t StartReportMaxBytes = 64 << 20;

// Reads the lines; unknown kinds and lines with too few fields are skipped.
StartReport ParseStartReport(const QString &text);

// The report of the last DllInit, read whole through BridgeOptional.BridgeReport (its length
// asked first, asked again while it grows; no terminator trusted) and parsed; empty when the
// library has no report. One longer than maxBytes is cut there, with a mark.
StartReport ReadStartReport(int32_t maxBytes = StartReportMaxBytes);

// "i2c-7 My USB adapter" for the adapter in use, empty when none is.
QString AdapterInUse(const StartReport &report);

// Why DllInit answered as it did and what the user can do, in paragraphs of plain text.
QString ExplainStartReport(const StartReport &report);

// Whether the library can choose or save this adapter: it has a choice line and the function.
bool CanChooseAdapter(const ReportAdapter &adapter);
bool CanSaveChoice(const ReportAdapter &adapter);

// Chooses the adapter for this run by its choice line; the library's answer.
int32_t ChooseAdapter(const ReportAdapter &adapter);

// Stores the adapter's choice in the library's own configuration; the library's code, and the
// sentence that says where it was saved or why not. `last` is the report of the start the
// choice was made from.
struct SaveResult {
  int32_t code = 0;
  QString said;
};
SaveResult SaveChoice(const ReportAdapter &adapter, const StartReport &last);
