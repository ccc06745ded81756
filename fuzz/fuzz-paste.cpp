// The send grid's paste, Byte_List_Items, on any UTF-16 text and any number of rows, held
// against a model written apart from it (no regular expression, the whole list split first):
// - what a whole i2ctransfer command line puts before its first message is left out: the name
//   (or a path ending in it), the options made of y, f, v and a, and the one bus; so is a bus
//   alone before a list's first message;
// - such a line with another option, a second bus, no bus or no message, or a list with
//   something before the name, refuses the whole list with the reason the model words itself;
// - then the items up to the rows, transfer messages left out, "0x" made "$", and an item too
//   long for a byte refusing the whole list, its number and its first 16 characters named.
// What it gives, pasted again, gives the same, except where its first item reads as an option:
// that is a command line again, without a message, and refused.
#include "FuzzCheck.h"
#include "I2cTransfers.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

bool Separator(QChar c)
{
  return c == u',' || c.isSpace();
}

bool Decimal(QStringView text)
{
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (c < u'0' || c > u'9')
      return false;
  return true;
}

bool Hex(QStringView text)
{
  if (text.isEmpty())
    return false;
  for (const QChar c : text)
    if (!Decimal(QStringView(&c, 1)) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F'))
      return false;
  return true;
}

// r or w, a length or "?", and maybe "@" with an address in decimal or 0x hex.
bool TransferMessage(QStringView item)
{
  if (item.isEmpty() || !QStringLiteral("rRwW").contains(item[0]))
    return false;
  const qsizetype at = item.indexOf(u'@');
  const QStringView length = item.mid(1, at < 0 ? -1 : at - 1);
  if (length != u"?" && !Decimal(length))
    return false;
  if (at < 0)
    return true;
  const QStringView address = item.mid(at + 1);
  if (address.startsWith(u"0x", Qt::CaseInsensitive))
    return Hex(address.mid(2));
  return Decimal(address);
}

QString Quoted(const QString &item)
{
  return item.size() <= 16 ? item : item.left(16) + QChar(0x2026);
}

QString Refusal(const QString &reason)
{
  return QStringLiteral("Nothing pasted: ") + reason;
}

bool Name(const QString &item)
{
  return item == QLatin1String("i2ctransfer") || item.endsWith(QLatin1String("/i2ctransfer"));
}

// A dash and a letter or a second dash; -5 is a number.
bool Option(const QString &item)
{
  return item.size() > 1 && item[0] == u'-' && (item[1] == u'-' || item[1].isLetter());
}

bool TransferOption(const QString &item)
{
  for (qsizetype i = 1; i < item.size(); ++i)
    if (item[i] != u'y' && item[i] != u'f' && item[i] != u'v' && item[i] != u'a')
      return false;
  return true;
}

// Where the bytes start among the items, or the refusal of a command line.
qsizetype BytesStart(const QStringList &all, QString &refusal)
{
  if (all.isEmpty() || !(Name(all[0]) || Option(all[0]))) {
    if (all.size() > 1 && Name(all[1]))
      refusal = Refusal(u'"' + Quoted(all[0]) + QStringLiteral("\" stands before i2ctransfer"));
    else if (all.size() > 1 && !TransferMessage(all[0]) && TransferMessage(all[1]))
      return 1;
    return 0;
  }
  bool bus = false;
  for (qsizetype i = Name(all[0]) ? 1 : 0; i < all.size(); ++i) {
    const QString &item = all[i];
    if (TransferMessage(item)) {
      if (!bus)
        refusal = Refusal(QStringLiteral("the i2ctransfer line names no bus before its first "
                                         "message"));
      return i;
    }
    if (Option(item) && !TransferOption(item)) {
      refusal = Refusal(QStringLiteral("the i2ctransfer option \"") + Quoted(item) +
                        QStringLiteral("\" is none of -y, -f, -v, -a"));
      return 0;
    }
    if (Option(item))
      continue;
    if (bus) {
      refusal = Refusal(u'"' + Quoted(item) +
                        QStringLiteral("\" is neither i2ctransfer, its option -y, -f, -v or -a, "
                                       "nor the bus"));
      return 0;
    }
    bus = true;
  }
  refusal = Refusal(QStringLiteral("the i2ctransfer line holds no message such as w3@0x50"));
  return 0;
}

QStringList Model(const QString &list, qsizetype most, QString &refusal)
{
  QStringList all;
  QString item;
  for (const QChar c : list + u' ') {
    if (!Separator(c)) {
      item += c;
    } else if (!item.isEmpty()) {
      all << item;
      item.clear();
    }
  }
  refusal.clear();
  QStringList items;
  for (qsizetype i = BytesStart(all, refusal); refusal.isEmpty() && i < all.size(); ++i) {
    if (items.size() == most)
      break;
    if (TransferMessage(all[i]))
      continue;
    const bool hex = all[i].startsWith(QLatin1String("0x"), Qt::CaseInsensitive);
    const QString kept = hex ? u'$' + all[i].mid(2) : all[i];
    if (kept.size() > Byte_Text_Max)
      refusal = Refusal(QStringLiteral("item %1, \"").arg(items.size() + 1) + Quoted(all[i]) +
                        QStringLiteral("\", is longer than a byte's text such as 255 or $FF"));
    else
      items << kept;
  }
  return refusal.isEmpty() ? items : QStringList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  FuzzedDataProvider input(data, size);
  // The rows below the pasted one, most often few, up to past the grid's 1024.
  const qsizetype most = input.ConsumeBool() ? input.ConsumeIntegralInRange<qsizetype>(0, 8)
                                             : input.ConsumeIntegralInRange<qsizetype>(0, 1100);
  // Bytes widened to units, or the rest in pairs: plain lists and any UTF-16 unit alike.
  std::u16string units;
  if (input.ConsumeBool()) {
    for (const uint8_t byte : input.ConsumeRemainingBytes<uint8_t>())
      units += char16_t(byte);
  } else {
    const std::vector<uint8_t> rest = input.ConsumeRemainingBytes<uint8_t>();
    for (size_t i = 0; i + 1 < rest.size(); i += 2)
      units += char16_t(rest[i] | (rest[i + 1] << 8));
  }
  const QString list(reinterpret_cast<const QChar *>(units.data()), qsizetype(units.size()));

  QString refusal, expectedRefusal;
  const QStringList items = Byte_List_Items(list, most, refusal);
  const QStringList expected = Model(list, most, expectedRefusal);
  CHECK(items == expected);
  CHECK(refusal == expectedRefusal);
  CHECK(items.size() <= most);
  if (!refusal.isEmpty())
    return 0;
  QString again;
  const QStringList twice = Byte_List_Items(items.join(u' '), most, again);
  if (!items.isEmpty() && Option(items[0]))
    CHECK(twice.isEmpty() && !again.isEmpty());
  else
    CHECK(twice == items && again.isEmpty());
  return 0;
}
