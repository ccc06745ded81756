// The window bound to a hostile library: extreme and random codes, buffers filled to the brim
// without a terminator.
#include "Bridge.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTableWidget>

namespace {

// Every field holds a valid number, so that every button reaches the library; the I2C rows
// ask for the full 1024 bytes.
void FillEveryInput(TForm1 &form)
{
  for (QLineEdit *edit : form.findChildren<QLineEdit *>())
    if (edit->isEnabled())
      edit->setText(QStringLiteral("1"));
  SetText(form, "Edit_Receive_Length", QStringLiteral("1024"));
  SetText(form, "Edit_Transm_Length", QStringLiteral("1024"));
  auto *sendGrid = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
  for (int row = 1; row <= 1024; ++row)
    sendGrid->setItem(row, 1, new QTableWidgetItem(QStringLiteral("$FF")));
}

} // namespace

class TstHostileBridge : public QObject {
  Q_OBJECT

private slots:
  void everyButtonShowsBoundedTexts()
  {
    QCOMPARE(BindBridge(QStringLiteral(HOSTILE_LIBRARY)), QString());
    TForm1 form;
    ErrorBoxCatcher catcher;
    FillEveryInput(form);
    const QList<QPushButton *> buttons = form.findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 55);

    // Each function answers INT32_MIN, INT32_MAX and two random codes in turn: two rounds of
    // four clicks give every button each kind of answer.
    for (int round = 0; round < 8; ++round) {
      for (QPushButton *button : buttons) {
        if (button->objectName() == QStringLiteral("Button_Scan_I2C_Bus"))
          ScanBus(form);
        else
          QTest::mouseClick(button, Qt::LeftButton);
        // The scan's list holds at most the 112 addresses it probes.
        for (const QLineEdit *edit : form.findChildren<QLineEdit *>())
          QVERIFY2(edit->text().size() <=
                       (edit->objectName() == QStringLiteral("Edit_Scan_Found") ? 112 * 4 - 1 : 60),
                   qPrintable(button->objectName() + " -> " + edit->objectName()));
      }
    }
    QVERIFY(catcher.texts.empty());

    // Every byte is non-zero, so each field shows exactly the bytes it may show, and not one
    // more; the versions show their four units.
    const struct {
      const char *field;
      int shown;
    } identities[] = {{"Edit_Manufacturer", 50},    {"Edit_Descriptor", 52},
                      {"Edit_SerNumber", 20},       {"Edit_Fac_SerNumber", 16},
                      {"Edit_Firmware_Version", 4}, {"Edit_Hardware_Version", 4}};
    for (const auto &identity : identities)
      QCOMPARE(Text(form, identity.field).size(), identity.shown);

    // The register read after it fills the receive grid too: the block read last.
    QTest::mouseClick(Child<QPushButton>(form, "Button_Read_I2C_Data"), Qt::LeftButton);
    auto *receiveGrid = Child<QTableWidget>(form, "StringGrid_Rec_i2c_Data");
    QCOMPARE(receiveGrid->rowCount(), 1025);
    for (int row = 1; row <= 1024; ++row) {
      QCOMPARE(receiveGrid->item(row, 0)->text(), QString::number(row));
      if (const QTableWidgetItem *data = receiveGrid->item(row, 1))
        QVERIFY(data->text().size() <= 3);
    }
  }

  void failingDllInitIsShownAndThePanelGoesOn()
  {
    QCOMPARE(BindBridge(QStringLiteral(HOSTILE_LIBRARY)), QString());
    TForm1 form;
    for (int press = 0; press < 4; ++press) {
      Click(form, "Button_DLLStart");
      QCOMPARE(Text(form, "EditDLLStartNum"), QStringLiteral("FAIL"));
      bool number = false;
      QVERIFY(Text(form, "EditDLLStartStatus").toInt(&number) != 0 && number);
    }
    Click(form, "Button_Get_Device_Count");
    bool number = false;
    Text(form, "Edit_Num_Of_Dev").toInt(&number);
    QVERIFY(number);
  }
};

QTEST_MAIN(TstHostileBridge)
#include "tst_hostile_bridge.moc"
