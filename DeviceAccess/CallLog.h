// The log of this run's bridge library calls, kept in memory only. Wrappers made from the
// function lists stand in the tables Bridge and BridgeOptional in place of the library's
// functions, so every call the layer makes passes them: each records the arguments as passed,
// the buffers it reads or fills, and the result. The window names the tab and button whose
// handler makes the calls, and the code and status texts that row shows. Nothing is written
// anywhere unless a caller asks for the CSV or the text and writes it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>

// The lines kept; beyond them the oldest go.
inline constexpr qsizetype CallLogLimit = 100000;

// Puts a recording wrapper into every member of Bridge and BridgeOptional, around the function
// the member holds (a null optional member stays null). Called again, it wraps only a member
// that holds something else since (a fake a test put in).
void LogBridgeCalls();
// Puts the wrapped functions back: calls are no longer recorded.
void UnlogBridgeCalls();

// The handler of this tab and button makes the calls of this thread from now on, until the
// next one set on it. A thread that calls for a handler (the bus scan's) sets its own.
void SetCallLogCaller(const QString &tab, const QString &button);
// The code and status texts of this thread's current caller; its lines show them.
void SetCallLogAnswer(const QString &code, const QString &status);
// The tab and button this thread's calls are logged under.
std::pair<QString, QString> CallLogCaller();

// The columns of a line: time in ms since the start, "tab / button", the call with its
// arguments, the result, code, status.
QStringList CallLogHeader();
// The lines held, oldest first.
qsizetype CallLogCount();
// How many lines were ever recorded: with the count, tells new lines from dropped ones.
uint64_t CallLogTotal();
// One line's columns; an index out of range answers nothing.
QStringList CallLogLine(qsizetype index);
// Forgets every line.
void ClearCallLog();

// The header and every line as CSV (RFC 4180: CRLF, fields quoted where needed).
QString CallLogCsv();
// One line as text: the columns separated by tabs, a tab or line break inside a text written
// as \t or \n; so one line of text is one line of the log.
QString CallLogTextLine(const QStringList &columns);
// The header and every line as text.
QString CallLogText();
