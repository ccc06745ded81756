/*
 * Reads the bound library's start report, which is lines of tab-separated fields, into a
 * StartReport and turns it into the texts the user sees. ReadStartReport asks the optional report
 * function for its length, reads into a buffer sized from that length, and hands the text to
 * ParseStartReport. ParseStartReport sorts lines by kind and joins choice lines to adapters only
 * after every line is read. AdapterInUse and ExplainStartReport work from the parsed struct alone,
 * both through Chosen. ChooseAdapter and SaveChoice call the library's optional functions;
 * SaveChoice then reads the report again to quote the library's own answer.
 */
#include "StartReport.h"

#include "Bridge.h"
#include "BridgeCodes.h"
#include "BridgeOptional.h"

#include <algorithm>
#include <vector>

namespace kind = bridge::report;

namespace {

// Builds one adapter's line, adding the USB and serial parts only when present; id "7", name "Dev"
// and no USB give i2c-7 "Dev".
QString Described(const ReportAdapter &adapter)
{
  QString text = QStringLiteral("i2c-%1 \"%2\"").arg(adapter.id, adapter.name);
  if (!adapter.usbId.isEmpty())
    text += QStringLiteral(", USB %1").arg(adapter.usbId);
  if (!adapter.serial.isEmpty())
    text += QStringLiteral(", serial %1").arg(adapter.serial);
  return text;
}

// Null on a failed start, with no chosen id, or when no adapter line has that id; the pointer is
// into report.adapters, so it lives only as long as the report is unchanged.
const ReportAdapter *Chosen(const StartReport &report)
{
  if (report.result != 0 || report.chosen.isEmpty())
    return nullptr;
  for (const ReportAdapter &adapter : report.adapters)
    if (adapter.id == report.chosen)
      return &adapter;
  return nullptr;
}

// What a part beside the bus uses, or its code and why.
QString PartLine(const ReportPart &part)
{
  if (part.code == 0)
    return QStringLiteral("%1: %2").arg(part.name, part.text);
  return QStringLiteral("%1: %2, %3").arg(part.name).arg(part.code).arg(part.text);
}

// The library's messages but the one that repeats the reason, with the adapter list indented
// under it, which the tab shows already.
QStringList NewNotes(const StartReport &report)
{
  // The reason's final period is dropped so that a note repeating the reason matches by prefix,
  // with or without its period.
  QString reason = report.reason;
  if (reason.endsWith(QLatin1Char('.')))
    reason.chop(1);
  QStringList notes;
  bool underReason = false;
  for (const QString &note : report.notes) {
    // A note that repeats the reason is dropped and starts a run of skipped lines.
    if (!reason.isEmpty() && note.startsWith(reason)) {
      underReason = true;
      continue;
    }
    // Indented notes right after the reason are its adapter list and are skipped; the first
    // unindented note ends the run and is kept.
    if (underReason && note.startsWith(QLatin1Char(' ')))
      continue;
    underReason = false;
    notes << note;
  }
  return notes;
}

} // namespace

StartReport ParseStartReport(const QString &text)
{
  StartReport report;
  QList<QStringList> choices;
  for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char('\t'));
    // split always gives at least one field, so f[0] exists; a kind with too few fields matches no
    // branch and the line is ignored.
    const auto is = [&f](const char *name, int fields) {
      return f[0] == QLatin1String(name) && f.size() >= fields;
    };
    if (is(kind::Result, 2)) {
      report.present = true;
      report.result = f[1].toInt();
    } else if (is(kind::Reason, 2)) {
      report.reason = f[1];
    } else if (is(kind::Adapter, 5)) {
      report.adapters.append({f[1], f[2], f[3], f[4], {}, {}});
    } else if (is(kind::Choice, 4)) {
      choices.append(f);
    } else if (is(kind::Chosen, 2)) {
      report.chosen = f[1];
    } else if (is(kind::Key, 4)) {
      report.keys.append({f[1], f[2], f[3]});
    } else if (is(kind::Part, 4)) {
      report.parts.append({f[1], f[2].toInt(), f[3]});
    } else if (is(kind::Config, 2)) {
      report.configFile = f[1];
    } else if (is(kind::Explain, 2)) {
      report.explained.append(f[1]);
    } else if (is(kind::Save, 3)) {
      // The advice field is optional: f.value(3) gives an empty text when the line has only three
      // fields.
      report.save = {true, f[1].toInt(), f[2], f.value(3)};
    } else if (is(kind::Note, 2)) {
      // Tabs inside a note become spaces.
      report.notes.append(f.mid(1).join(QLatin1Char(' ')));
    }
  }
  // Choices are joined after every line is read, so a choice line may come before its adapter
  // line; a later choice for the same id overwrites an earlier one.
  for (const QStringList &choice : choices)
    for (ReportAdapter &adapter : report.adapters)
      if (adapter.id == choice[1]) {
        adapter.choiceKey = choice[2];
        adapter.choiceValue = choice[3];
      }
  return report;
}

StartReport ReadStartReport(int32_t maxBytes)
{
  const auto read = BridgeOptional.BridgeReport;
  // Without the optional function the report is empty and present stays false.
  if (!read)
    return {};
  std::vector<char> text(1, 0);
  // A null buffer of size 0 asks only for the length.
  int32_t length = read(nullptr, 0);
  // A start between the two calls can make it longer: asked again then.
  for (int attempt = 0; attempt < 3 && length >= 0; ++attempt) {
    // One byte past the text leaves room for a zero, and the total never exceeds maxBytes: a
    // length of 100 gives room 101, but with maxBytes 50 it gives 50.
    const int32_t room = std::min(length, maxBytes - 1) + 1;
    text.assign(static_cast<size_t>(room), 0);
    length = read(text.data(), room);
    // An answer shorter than the room fits whole; otherwise the report grew since the last call,
    // so it is read again with the new length, at most three times, unless the room is already at
    // the cap.
    if (length < room || room == maxBytes)
      break;
  }
  if (length < 0)
    return {};
  // The text ends at the first zero byte inside the buffer, never past it, whatever the library
  // put there.
  const qsizetype shown = static_cast<qsizetype>(qstrnlen(text.data(), text.size()));
  StartReport report = ParseStartReport(QString::fromUtf8(text.data(), shown));
  // A report cut at the cap, or still growing after three reads, is longer than what is shown, so
  // the mark gives both numbers.
  if (length > shown)
    report.cut = QStringLiteral("[The library's report is cut here: it is %1 bytes long, the "
                                "first %2 are shown.]")
                     .arg(length)
                     .arg(shown);
  return report;
}

QString AdapterInUse(const StartReport &report)
{
  const ReportAdapter *adapter = Chosen(report);
  if (adapter)
    return QStringLiteral("i2c-%1 %2").arg(adapter->id, adapter->name);
  // When the chosen id has no adapter line, only "i2c-" and the id are shown.
  return report.result == 0 && !report.chosen.isEmpty() ? QStringLiteral("i2c-") + report.chosen
                                                        : QString();
}

QString ExplainStartReport(const StartReport &report)
{
  QStringList lines;
  const ReportAdapter *chosen = Chosen(report);
  // With a reason, the first line reads like "DLLStart answered -2: reason"; without one it ends
  // at the number.
  const QString reason = report.reason.isEmpty() ? QString() : QStringLiteral(": ") + report.reason;
  // A successful start whose chosen id matches no adapter line gets no first line.
  if (report.result == 0) {
    if (chosen)
      lines << QStringLiteral("In use: ") + Described(*chosen) + QLatin1Char('.');
  } else {
    lines << QStringLiteral("DLLStart answered %1%2").arg(report.result).arg(reason);
  }
  lines << report.explained;
  if (!report.keys.isEmpty()) {
    QStringList keys;
    for (const ReportKey &key : report.keys)
      keys << QStringLiteral("%1=%2 (%3)").arg(key.name, key.value, key.source);
    lines << QStringLiteral("Keys in effect: ") + keys.join(QStringLiteral(", "));
  }
  for (const ReportPart &part : report.parts)
    lines << PartLine(part);
  const QStringList notes = NewNotes(report);
  if (!notes.isEmpty())
    lines << QStringLiteral("The library's messages:\n") + notes.join(QLatin1Char('\n'));
  if (!report.cut.isEmpty())
    lines << report.cut;
  // Each part becomes a paragraph, separated by a blank line.
  return lines.join(QStringLiteral("\n\n"));
}

bool CanChooseAdapter(const ReportAdapter &adapter)
{
  // Both the library function and a choice key from a choice line are needed.
  return BridgeOptional.BridgeChooseAdapter && !adapter.choiceKey.isEmpty();
}

bool CanSaveChoice(const ReportAdapter &adapter)
{
  return BridgeOptional.BridgeSaveChoice && !adapter.choiceKey.isEmpty();
}

int32_t ChooseAdapter(const ReportAdapter &adapter)
{
  if (!CanChooseAdapter(adapter))
    return bridge::ErrCommandFailed;
  // The UTF-8 temporaries last until the call returns, so the pointers stay valid for the whole
  // call.
  return BridgeOptional.BridgeChooseAdapter(adapter.choiceKey.toUtf8().constData(),
                                            adapter.choiceValue.toUtf8().constData());
}

SaveResult SaveChoice(const ReportAdapter &adapter, const StartReport &last)
{
  if (!CanSaveChoice(adapter))
    return {bridge::ErrCommandFailed, QStringLiteral("Not saved: the library cannot save.")};
  SaveResult result;
  result.code = BridgeOptional.BridgeSaveChoice(adapter.choiceKey.toUtf8().constData(),
                                                adapter.choiceValue.toUtf8().constData());
  // The library's own words on where it saved, or why not.
  const ReportSave save = ReadStartReport().save;
  // The words are used only if the save line's code equals the code just returned, so a save line
  // that does not match this call is not quoted.
  const bool answered = save.present && save.code == result.code;
  const QString said = answered ? save.words : QString();
  if (result.code != 0) {
    // A failure reads "Not saved (code)." or, with the library's words, "Not saved (code):
    // words.".
    result.said = said.isEmpty() ? QStringLiteral("Not saved (%1).").arg(result.code)
                                 : QStringLiteral("Not saved (%1): %2.").arg(result.code).arg(said);
    return result;
  }
  // The library's words name the file; without them, the configuration file from the start report
  // is used, and with neither no place is named.
  const QString file = said.isEmpty() ? last.configFile : said;
  result.said = QStringLiteral("Saved %1=%2").arg(adapter.choiceKey, adapter.choiceValue) +
                (file.isEmpty() ? QString() : QStringLiteral(" in ") + file) + QLatin1Char('.');
  // Advice is added only after a success that the library itself answered.
  if (answered && !save.advice.isEmpty())
    result.said += QLatin1Char(' ') + save.advice;
  return result;
}
