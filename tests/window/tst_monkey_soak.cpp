// A monkey on the virtual chip: thousands of seeded random actions over all eight tabs
// (switch tab, type a nasty or random text into a green field or a send-grid cell, click a
// button), with error boxes caught and counted. After every action each result field must
// hold a text the panel can produce; a click that ends in an error box changes no result
// field. Run in the sanitizer build, LeakSanitizer checks the whole run at exit.
// MONKEY_SEED and MONKEY_ACTIONS choose another run.
#include "Bridge.h"
#include "SimCodes.h"
#include "WindowTestSupport.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTableWidget>

#include <random>

namespace {

// Every status and decoded text the layer and the handlers write.
const QSet<QString> StatusTexts = {
    "OK",           "FAIL",     "NoHEX",         "Bus-powered", "Self-powered", "Bus-Powered",
    "Self-Powered", "Disabled", "Enabled",       "mA",          "CON",          "NO CON",
    "Output",       "Input",    "Vdd (default)", "1.024V",      "2.048V",       "4.096V",
    "0%",           "25%",      "50%",           "75%",         "N/A",          "INF"};

// Decimal numbers, VID and PID in hexadecimal, GP pin entries, divisors in general format,
// the addresses a bus scan found.
const QRegularExpression Decimal(QStringLiteral("^-?[0-9]+$"));
const QRegularExpression Hexadecimal(QStringLiteral("^[0-9A-F]{4,8}$"));
const QRegularExpression PinEntry(QStringLiteral(
    "^[0-9]{1,3}(-(GPIO|SSPND|CLK_OUT|USBCFG|LED_I2C|LED_URX|ADC[123]|LED_UTX|DAC[12]|IOC|"
    "Output|Input|Logic Low|Logic High))?$"));
const QRegularExpression Divisor(QStringLiteral("^[0-9][.,][0-9]+E[0-9]+$"));
const QRegularExpression Addresses(QStringLiteral("^\\$[0-9A-F]{2}( \\$[0-9A-F]{2})*$"));
// The register row's statuses: the calls made and the bytes read, or what a field takes.
const QRegularExpression RegisterStatus(QStringLiteral(
    "^((OK|FAIL), (one transfer|write|write\\+read)(: \\$[0-9A-F]{2}( \\$[0-9A-F]{2})*)?|NoHEX: "
    "(slave \\$00 to \\$7F|register 1 or 2 bytes|count 1 to 32|1 to 32 bytes|byte 0 to 255|"
    "speed beside Read_I2C_Data))$"));

// What the virtual chip identifies itself with, as the USB tab shows it.
const QSet<QString> IdentityTexts = {sim::Manufacturer,
                                     sim::Descriptor,
                                     sim::Serial,
                                     sim::FactorySerial,
                                     QString::fromUtf16(sim::FirmwareVersion.data()),
                                     QString::fromUtf16(sim::HardwareVersion.data())};

bool Producible(const QString &text)
{
  return text.isEmpty() || StatusTexts.contains(text) || IdentityTexts.contains(text) ||
         Decimal.match(text).hasMatch() || Hexadecimal.match(text).hasMatch() ||
         PinEntry.match(text).hasMatch() || Divisor.match(text).hasMatch() ||
         Addresses.match(text).hasMatch() || RegisterStatus.match(text).hasMatch();
}

QString Repeated(const QString &unit, int count)
{
  return unit.repeated(count);
}

class Monkey {
public:
  Monkey(TForm1 &form, uint32_t seed) : random_(seed)
  {
    pages_ = Child<QTabWidget>(form, "PageControl1");
    sendGrid_ = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
    receiveGrid_ = Child<QTableWidget>(form, "StringGrid_Rec_i2c_Data");
    for (QLineEdit *edit : form.findChildren<QLineEdit *>())
      if (!edit->isEnabled())
        placeholders_.insert(edit, edit->text());
  }

  void Act()
  {
    const int kind = Pick(10);
    if (kind == 0) {
      pages_->setCurrentIndex(Pick(pages_->count()));
      ++switches;
    } else if (kind < 5) {
      SetRandomText();
    } else {
      ClickSomething();
    }
    CheckResults();
  }

  int switches = 0, typed = 0, clicks = 0, boxes = 0;
  QSet<QString> seen; // the different texts the result fields showed

private:
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  QString NastyText()
  {
    static const QStringList nasty = {"",
                                      "$",
                                      "-1",
                                      "$FFFFFFFF",
                                      "1025",
                                      "$80000000",
                                      "0",
                                      "1",
                                      "2",
                                      "3",
                                      "4",
                                      "7",
                                      "$50",
                                      "$48",
                                      "100000",
                                      "1024",
                                      "$400",
                                      "$401",
                                      "1A",
                                      "$$1",
                                      "1$2",
                                      "2147483648",
                                      "2147483647",
                                      "$100000000",
                                      " 5",
                                      "0x12",
                                      "\u00E4\u00F6\u00FC",
                                      "\u20AC",
                                      "\uFF11",
                                      "New_VID",
                                      Repeated("9", 10000),
                                      "$" + Repeated("F", 9999),
                                      Repeated("\u00E4", 10000)};
    if (Pick(3) != 0)
      return nasty[Pick(nasty.size())];
    // A random text, mostly of characters that pass the check.
    static const QString alphabet = QStringLiteral("$0123456789ABCDEFabcdef0001$-x G\u00E4");
    QString text;
    for (int i = 0, n = Pick(12); i < n; ++i)
      text += alphabet[Pick(alphabet.size())];
    return text;
  }

  void SetRandomText()
  {
    QWidget *page = pages_->currentWidget();
    const QString text = NastyText();
    if (page->objectName() == QLatin1String("TabSheet9") && Pick(2) == 0) {
      const int row = Pick(4) != 0 ? 1 + Pick(8) : 1 + Pick(1024);
      sendGrid_->setItem(row, 1, new QTableWidgetItem(text));
      ++typed;
      return;
    }
    QList<QLineEdit *> inputs;
    for (QLineEdit *edit : page->findChildren<QLineEdit *>())
      if (edit->isEnabled())
        inputs << edit;
    if (inputs.isEmpty())
      return;
    inputs[Pick(inputs.size())]->setText(text);
    ++typed;
  }

  void ClickSomething()
  {
    const QList<QPushButton *> buttons = pages_->currentWidget()->findChildren<QPushButton *>();
    if (buttons.isEmpty())
      return;
    QPushButton *button = buttons[Pick(buttons.size())];
    const QHash<QLineEdit *, QString> before = Results();
    const size_t boxesBefore = catcher_.texts.size();
    QTest::mouseClick(button, Qt::LeftButton);
    ++clicks;
    // The scan's answers come once the window has run.
    if (button->text() == QLatin1String("Stop_Scan"))
      WaitForScanEnd(button);
    if (catcher_.texts.size() != boxesBefore) {
      ++boxes;
      QVERIFY2(catcher_.texts.back().endsWith(QStringLiteral(" ist kein gültiger Integerwert.")),
               qPrintable(catcher_.texts.back()));
      QVERIFY2(Results() == before, qPrintable(button->objectName()));
    }
    if (button->objectName() == QLatin1String("Button_Read_I2C_Data"))
      CheckReceiveGrid();
  }

  QHash<QLineEdit *, QString> Results() const
  {
    QHash<QLineEdit *, QString> texts;
    for (auto it = placeholders_.begin(); it != placeholders_.end(); ++it)
      texts.insert(it.key(), it.key()->text());
    return texts;
  }

  void CheckResults()
  {
    for (auto it = placeholders_.begin(); it != placeholders_.end(); ++it) {
      const QString text = it.key()->text();
      QVERIFY2(text == it.value() || Producible(text),
               qPrintable(it.key()->objectName() + ": " + text.left(80)));
      seen.insert(text);
    }
  }

  // Row numbers are empty until a read numbers them, and a conversion error inside the read
  // leaves the new rows emptied, numbers included.
  void CheckReceiveGrid()
  {
    QVERIFY(receiveGrid_->rowCount() >= 1 && receiveGrid_->rowCount() <= 1025);
    for (int row = 1; row < receiveGrid_->rowCount(); ++row) {
      const QTableWidgetItem *number = receiveGrid_->item(row, 0);
      QVERIFY(number);
      QVERIFY(number->text() == QString::number(row) || number->text().isEmpty());
      const QTableWidgetItem *data = receiveGrid_->item(row, 1);
      if (data) {
        bool ok = false;
        const int value = data->text().toInt(&ok);
        QVERIFY2(ok && value >= 0 && value <= 255, qPrintable(data->text()));
      }
    }
  }

  std::mt19937 random_;
  QTabWidget *pages_;
  QTableWidget *sendGrid_;
  QTableWidget *receiveGrid_;
  QHash<QLineEdit *, QString> placeholders_; // result fields and their initial texts
  ErrorBoxCatcher catcher_;
};

uint32_t Setting(const char *name, uint32_t fallback)
{
  bool ok = false;
  const uint32_t value = qEnvironmentVariable(name).toUInt(&ok);
  return ok ? value : fallback;
}

} // namespace

class TstMonkeySoak : public QObject {
  Q_OBJECT

private slots:
  void everyResultFieldStaysProducible()
  {
    QCOMPARE(BindBridge(QStringLiteral(SIM_LIBRARY)), QString());
    const uint32_t seed = Setting("MONKEY_SEED", 20261217);
    const uint32_t actions = Setting("MONKEY_ACTIONS", 3000);
    qInfo("monkey: seed %u, %u actions", seed, actions);

    TForm1 form;
    Click(form, "Button_DLLStart");
    Monkey monkey(form, seed);
    for (uint32_t i = 0; i < actions; ++i) {
      monkey.Act();
      if (QTest::currentTestFailed())
        QFAIL(qPrintable(QStringLiteral("after action %1 of seed %2").arg(i + 1).arg(seed)));
    }
    qInfo("monkey: %d tab switches, %d texts typed, %d clicks, %d error boxes, %lld different "
          "result texts",
          monkey.switches, monkey.typed, monkey.clicks, monkey.boxes,
          static_cast<long long>(monkey.seen.size()));
    QVERIFY(monkey.clicks > 0);
  }
};

QTEST_MAIN(TstMonkeySoak)
#include "tst_monkey_soak.moc"
