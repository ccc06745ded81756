// The send grid's paste, Byte_List_Items, on any UTF-16 text and any number of rows, held
// against a model written apart from it (no regular expression): the items, up to the rows,
// the transfer messages left out, "0x" made "$", and an item too long for a byte refusing the
// whole list. What it gives, pasted again, gives the same.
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

QStringList Model(const QString &list, qsizetype most, bool &refused)
{
  refused = false;
  QStringList items;
  qsizetype at = 0;
  while (items.size() < most) {
    while (at < list.size() && Separator(list[at]))
      ++at;
    if (at == list.size())
      break;
    qsizetype end = at;
    while (end < list.size() && !Separator(list[end]))
      ++end;
    QString item = list.mid(at, end - at);
    at = end;
    if (TransferMessage(item))
      continue;
    if (item.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
      item = u'$' + item.mid(2);
    if (item.size() > Byte_Text_Max) {
      refused = true;
      return {};
    }
    items << item;
  }
  return items;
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

  QString refusal;
  const QStringList items = Byte_List_Items(list, most, refusal);
  bool refused = false;
  const QStringList expected = Model(list, most, refused);
  CHECK(items == expected);
  CHECK(refusal.isEmpty() != refused);
  CHECK(items.size() <= most);
  if (refused) {
    CHECK(items.isEmpty());
    // The item quoted in the refusal, cut to 16 characters and a mark.
    CHECK(refusal.size() <= 160);
    return 0;
  }
  QString again;
  CHECK(Byte_List_Items(items.join(u' '), most, again) == items && again.isEmpty());
  return 0;
}
