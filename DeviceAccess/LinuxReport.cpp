/*
 * Turns the tab-separated report that the Linux library exports into a LinuxReport, and that
 * struct into the Initialize tab's texts. ReadLinuxReport first asks the export for the report's
 * length with a null buffer, then reads it into a buffer of that size and hands the text to
 * ParseLinuxReport. AdapterInUse, ExplainLinuxReport and LastingKey work only from the parsed
 * struct, and Chosen is the lookup the first two share. SaveLinuxKey calls the save export, then
 * reads the report again to quote the library's own words from its save line.
 */
#include "LinuxReport.h"

#include "Bridge.h"
#include "BridgeCodes.h"

#include <algorithm>
#include <vector>

namespace {

// USB id and serial are added only when present: bus "7", name "X", usbId "1234:5678" and no
// serial give i2c-7 "X", USB 1234:5678.
QString Described(const ReportAdapter &adapter)
{
  QString text = QStringLiteral("i2c-%1 \"%2\"").arg(adapter.bus, adapter.name);
  if (!adapter.usbId.isEmpty())
    text += QStringLiteral(", USB %1").arg(adapter.usbId);
  if (!adapter.serial.isEmpty())
    text += QStringLiteral(", serial %1").arg(adapter.serial);
  return text;
}

// The pointer points into report.adapters, so it stays valid only while that report lives
// unchanged. It is null after a failed start, when no bus was named, or when the named bus is not
// among the listed adapters.
const ReportAdapter *Chosen(const LinuxReport &report)
{
  if (report.result != 0 || report.chosen.isEmpty())
    return nullptr;
  for (const ReportAdapter &adapter : report.adapters)
    if (adapter.bus == report.chosen)
      return &adapter;
  return nullptr;
}

// What the GPIO or IIO side uses, or its code and why.
QString SideLine(const char *what, const ReportSide &side)
{
  if (side.code == 0)
    return QStringLiteral("%1: %2").arg(QLatin1String(what), side.reason);
  // A nonzero code is put between the label and the reason, as in "GPIO (GP0 to GP3): -5, reason".
  return QStringLiteral("%1: %2, %3").arg(QLatin1String(what)).arg(side.code).arg(side.reason);
}

// The library's messages but the one that repeats the reason, with the adapter list indented
// under it, which the tab shows already.
QStringList NewNotes(const LinuxReport &report)
{
  // The final period is dropped so that a note which goes on past the reason still matches. Reason
  // "No adapter." matches the note "No adapter: found none".
  QString reason = report.reason;
  if (reason.endsWith(QLatin1Char('.')))
    reason.chop(1);
  QStringList notes;
  bool underReason = false;
  for (const QString &note : report.notes) {
    // An empty reason would match every note through startsWith, so it matches none.
    if (!reason.isEmpty() && note.startsWith(reason)) {
      underReason = true;
      continue;
    }
    // Only indented notes that follow the reason's note directly are dropped; the first unindented
    // note ends that run.
    if (underReason && note.startsWith(QLatin1Char(' ')))
      continue;
    underReason = false;
    notes << note;
  }
  return notes;
}

} // namespace

LinuxReport ParseLinuxReport(const QString &text)
{
  LinuxReport report;
  // Each line split from a nonempty line has at least one field, so f[0] exists. Single-value
  // kinds keep the last line of their kind, while adapters, keys, denied entries and notes
  // accumulate.
  for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
    const QStringList f = line.split(QLatin1Char('\t'));
    const QString &kind = f[0];
    if (kind == QLatin1String("result") && f.size() >= 2) {
      report.present = true;
      report.result = f[1].toInt();
    } else if (kind == QLatin1String("reason") && f.size() >= 2) {
      report.reason = f[1];
    } else if (kind == QLatin1String("adapter") && f.size() >= 5) {
      report.adapters.append({f[1], f[2], f[3], f[4]});
    } else if (kind == QLatin1String("chosen") && f.size() >= 2) {
      report.chosen = f[1];
    } else if (kind == QLatin1String("key") && f.size() >= 4) {
      report.keys.append({f[1], f[2], f[3]});
    } else if (kind == QLatin1String("denied") && f.size() >= 4) {
      report.denied.append({f[1], f[2], f[3]});
    } else if ((kind == QLatin1String("gpio") || kind == QLatin1String("iio")) && f.size() >= 3) {
      ReportSide &side = kind == QLatin1String("gpio") ? report.gpio : report.iio;
      side = {true, f[1].toInt(), f[2]};
    } else if (kind == QLatin1String("config") && f.size() >= 2) {
      report.configFile = f[1];
      // value(2) answers an empty text when the line has no third field.
      report.configMissing = f.value(2);
    } else if (kind == QLatin1String("save") && f.size() >= 3) {
      report.save = {true, f[1].toInt(), f[2]};
    } else if (kind == QLatin1String("note") && f.size() >= 2) {
      // A note's further fields are joined with spaces, so a tab inside a note becomes a space.
      report.notes.append(f.mid(1).join(QLatin1Char(' ')));
    }
  }
  return report;
}

QString AdapterInUse(const LinuxReport &report)
{
  const ReportAdapter *adapter = Chosen(report);
  if (adapter)
    return QStringLiteral("i2c-%1 %2").arg(adapter->bus, adapter->name);
  // A chosen bus that is missing from the adapter list still shows as "i2c-N", without a name.
  return report.result == 0 && !report.chosen.isEmpty() ? QStringLiteral("i2c-") + report.chosen
                                                        : QString();
}

QString AccessAdvice(const ReportDenied &denied)
{
  if (denied.path.startsWith(QLatin1String("/dev/i2c-"))) {
    if (denied.group == QLatin1String("i2c"))
      return QStringLiteral("Join group i2c: sudo usermod -aG i2c $USER, then log in again.");
    return QStringLiteral("i2c-tools' udev rule gives /dev/i2c-* to group i2c: install i2c-tools, "
                          "then sudo usermod -aG i2c $USER and log in again.");
  }
  QString what = QStringLiteral("This node");
  if (denied.path.startsWith(QLatin1String("/dev/gpiochip")))
    what = QStringLiteral("GPIO chips (/dev/gpiochip*)");
  else if (denied.path.startsWith(QLatin1String("/dev/bus/usb/")))
    what = QStringLiteral("The USB device node that Reset_Device uses");
  else if (denied.path.startsWith(QLatin1String("/sys/")))
    what = QStringLiteral("IIO attributes that are written (the DAC)");
  return what + QStringLiteral(" need a udev rule of your own that gives them to a group you "
                               "are in, or root.");
}

QString ExplainLinuxReport(const LinuxReport &report)
{
  QStringList lines;
  const ReportAdapter *chosen = Chosen(report);
  // The prefix ": " is added only to a nonempty reason, so an empty one leaves just the number.
  const QString reason = report.reason.isEmpty() ? QString() : QStringLiteral(": ") + report.reason;
  if (report.result == 0) {
    if (chosen)
      lines << QStringLiteral("In use: ") + Described(*chosen) + QLatin1Char('.');
  } else {
    lines << QStringLiteral("DLLStart answered %1%2").arg(report.result).arg(reason);
  }

  // For this result the first advice depends on how many adapters were listed: none, several, or
  // one.
  if (report.result == -7) {
    if (report.adapters.isEmpty())
      lines << QStringLiteral("No I2C adapter was found. Connect the adapter and wait for its "
                              "driver (lsusb lists the USB devices, /usr/sbin/i2cdetect -l the "
                              "I2C buses), then press DLLStart again.");
    else if (report.adapters.size() > 1)
      lines << QStringLiteral("Several I2C adapters were found (below). Choose one and press "
                              "\"Use for this run\"; \"Save as default\" keeps the choice for "
                              "later starts.");
    else
      lines << QStringLiteral("The adapter below does not match the keys in effect. Choose it "
                              "and press \"Use for this run\", or change the keys.");
    // The keys' source is named by the configuration file, else by why there is none, else by a
    // generic phrase.
    const QString from =
        !report.configFile.isEmpty()
            ? QStringLiteral("from the environment or from ") + report.configFile
        : !report.configMissing.isEmpty()
            ? QStringLiteral("from the environment only (the library reads no configuration "
                             "file: %1)")
                  .arg(report.configMissing)
            : QStringLiteral("from the environment or from the library's configuration file");
    lines << QStringLiteral("The keys BRIDGE_I2C (a bus number, /dev/i2c-N or the adapter's "
                            "name) and BRIDGE_USB (VVVV:PPPP or VVVV:PPPP:SERIAL) choose the "
                            "adapter, %1. Without them the library takes the one adapter under a "
                            "USB device.")
                 .arg(from);
  }

  for (const ReportDenied &denied : report.denied)
    lines << QStringLiteral("%1 belongs to group %2 (mode %3) and this user may not open it. %4")
                 .arg(denied.path, denied.group, denied.mode, AccessAdvice(denied));

  if (!report.keys.isEmpty()) {
    QStringList keys;
    for (const ReportKey &key : report.keys)
      keys << QStringLiteral("%1=%2 (%3)").arg(key.name, key.value, key.source);
    lines << QStringLiteral("Keys in effect: ") + keys.join(QStringLiteral(", "));
  }
  if (report.gpio.present)
    lines << SideLine("GPIO (GP0 to GP3)", report.gpio);
  if (report.iio.present)
    lines << SideLine("IIO (ADC and DAC)", report.iio);
  const QStringList notes = NewNotes(report);
  if (!notes.isEmpty())
    lines << QStringLiteral("The library's messages:\n") + notes.join(QLatin1Char('\n'));
  // The cut mark is always the last paragraph; paragraphs are separated by a blank line.
  if (!report.cut.isEmpty())
    lines << report.cut;
  return lines.join(QStringLiteral("\n\n"));
}

KeyChoice LastingKey(const ReportAdapter &adapter, const QList<ReportAdapter> &all)
{
  if (!adapter.usbId.isEmpty()) {
    // The count includes the adapter itself when it is in the list. Two adapters 1234:5678 with
    // serials A and B give 1 for A, so the key is "1234:5678:A". Without serials both give 2, so
    // the bus number is used instead.
    int same = 0;
    for (const ReportAdapter &other : all)
      same += other.usbId == adapter.usbId &&
              (adapter.serial.isEmpty() || other.serial == adapter.serial);
    if (same == 1)
      return {QStringLiteral("BRIDGE_USB"),
              adapter.serial.isEmpty() ? adapter.usbId : adapter.usbId + ':' + adapter.serial};
  }
  return {QStringLiteral("BRIDGE_I2C"), adapter.bus};
}

LinuxExtras FindLinuxExtras()
{
  LinuxExtras extras;
  FindBridgeExtra(extras.report, "LinuxBridgeReport");
  FindBridgeExtra(extras.saveKey, "LinuxBridgeSaveKey");
  return extras;
}

LinuxReport ReadLinuxReport(const LinuxExtras &extras, int32_t maxBytes)
{
  if (!extras.report)
    return {};
  std::vector<char> text(1, 0);
  int32_t length = extras.report(nullptr, 0);
  // A start between the two calls can make it longer: asked again then.
  for (int attempt = 0; attempt < 3 && length >= 0; ++attempt) {
    // The extra byte leaves room for a terminator. A length of 100 gives room 101, while any
    // length from maxBytes on gives maxBytes. The loop stops when the answer fits or the cap is
    // reached; after three tries it keeps what the last call wrote.
    const int32_t room = std::min(length, maxBytes - 1) + 1;
    text.assign(static_cast<size_t>(room), 0);
    length = extras.report(text.data(), room);
    if (length < room || room == maxBytes)
      break;
  }
  if (length < 0)
    return {};
  // The scan is bounded by the buffer's size, so no terminator is relied on; shown counts bytes up
  // to the first NUL.
  const qsizetype shown = static_cast<qsizetype>(qstrnlen(text.data(), text.size()));
  LinuxReport report = ParseLinuxReport(QString::fromUtf8(text.data(), shown));
  // Length and shown are both counts of bytes, which is what the mark reports.
  if (length > shown)
    report.cut = QStringLiteral("[The library's report is cut here: it is %1 bytes long, the "
                                "first %2 are shown.]")
                     .arg(length)
                     .arg(shown);
  return report;
}

SaveResult SaveLinuxKey(const LinuxExtras &extras, const KeyChoice &choice, const LinuxReport &last)
{
  if (!extras.saveKey)
    return {bridge::ErrCommandFailed, QStringLiteral("Not saved: the library cannot save.")};
  SaveResult result;
  // The UTF-8 temporaries live until the end of the full expression, so both pointers stay valid
  // for the whole call.
  result.code = extras.saveKey(choice.key.toUtf8().constData(), choice.value.toUtf8().constData());
  // The library's own words on where it saved, or why not.
  const ReportSide save = ReadLinuxReport(extras).save;
  // The save line is quoted only when its code equals this call's code, so an older save's words
  // are not reported as this one's.
  const QString said = save.present && save.code == result.code ? save.reason : QString();
  if (result.code != 0) {
    result.said = said.isEmpty() ? QStringLiteral("Not saved (%1).").arg(result.code)
                                 : QStringLiteral("Not saved (%1): %2.").arg(result.code).arg(said);
    return result;
  }
  // On success the library's words are taken as the file's name; without them the file from the
  // earlier report is used.
  const QString file = said.isEmpty() ? last.configFile : said;
  result.said = QStringLiteral("Saved %1=%2").arg(choice.key, choice.value) +
                (file.isEmpty() ? QString() : QStringLiteral(" in ") + file) + QLatin1Char('.');
  // Keys of the other name that come from the file stay in effect beside the saved one, so each is
  // named in the sentence.
  for (const ReportKey &key : last.keys)
    if (key.source == QLatin1String("file") && key.name != choice.key &&
        (key.name == QLatin1String("BRIDGE_I2C") || key.name == QLatin1String("BRIDGE_USB")))
      result.said += QStringLiteral(" %1=%2 in that file also applies; remove it if it names "
                                    "another adapter.")
                         .arg(key.name, key.value);
  return result;
}
