/*
 * Checks the Initialize tab of TForm1: its start layout, where the library start answer is
 * written, the device-change counter in Edit1, and the label that shows the chosen library's path.
 * Most slots answer through FakeBridge and inspect the calls it recorded. endToEndDllStart instead
 * takes its answer from the chip bound by BindVirtualChip. Rows for answerLandsInItsFields come
 * from its _data slot and are checked by the shared ExpectAnswerLandsInItsFields helper.
 */
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QDir>

class TstInitializeTab : public QObject {
  Q_OBJECT

private slots:
  // QtTest calls init before each test function and each data row, so every slot starts with
  // FakeBridge installed again; startState's check for no recorded calls relies on that.
  void init() { FakeBridge::Install(); }

  void startState()
  {
    TForm1 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form.size(), QSize(1085, 555));
    // Index i must pair captions[i] with sheets[i], and the sheet names skip TabSheet3, so
    // inserting a page shifts every later pair.
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    const QStringList captions = {"Initialize",   "USB",           "Interrupt pin and GP Clock",
                                  "GPIO Config.", "DAC and ADC",   "Initial Pin Val.",
                                  "Device Oper.", "I2C Operations"};
    const QStringList sheets = {"TabSheet1", "TabSheet2", "TabSheet4", "TabSheet5",
                                "TabSheet6", "TabSheet7", "TabSheet8", "TabSheet9"};
    QCOMPARE(pages->count(), 8);
    for (int i = 0; i < 8; ++i) {
      QCOMPARE(pages->tabText(i), captions[i]);
      QCOMPARE(pages->widget(i)->objectName(), sheets[i]);
    }
    QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
    QCOMPARE(Text(form, "EditDLLStartNum"), QStringLiteral("DLLStartNum"));
    QCOMPARE(Text(form, "EditDLLStartStatus"), QStringLiteral("DLLStartStatus"));
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("0"));
    for (const char *result : {"EditDLLStartNum", "EditDLLStartStatus", "Edit1"})
      QVERIFY(!Child(form, result)->isEnabled());
    QCOMPARE(form.font().pixelSize(), 11);
    QVERIFY(form.font().bold());
    // Building the form must not call into the library; DllInit runs only from the button click.
    QVERIFY(FakeBridge::Calls().empty());
  }

  // The status stands left, in the field named "Num"; the code right, in "Status".
  void answerLandsInItsFields_data()
  {
    // Columns, in the order the rows feed them: button, input fields to fill, bridge function, its
    // answer, the arguments it must receive, and the expected field texts. Result 0 gives OK,
    // while both 1 and -1 give FAIL, with the number itself in the second field.
    AnswerColumns();
    const struct {
      const char *tag;
      int result;
      const char *status, *code;
    } rows[] = {
        {"success", 0, "OK", "0"}, {"positive", 1, "FAIL", "1"}, {"negative", -1, "FAIL", "-1"}};
    for (const auto &r : rows)
      QTest::newRow(r.tag) << "Button_DLLStart" << Fields{} << "DllInit" << r.result
                           << QList<qint64>{}
                           << Fields{{"EditDLLStartNum", r.status}, {"EditDLLStartStatus", r.code}};
  }

  void answerLandsInItsFields() { ExpectAnswerLandsInItsFields(); }

  // The second answer overwrites the first: after -1 and then 0 the fields read OK and 0, and
  // exactly two recorded calls show that each click reached DllInit and nothing else was called.
  void dllStartTwiceCallsTheLibraryTwice()
  {
    TForm1 form;
    FakeBridge::Answers("DllInit", -1);
    Click(form, "Button_DLLStart");
    FakeBridge::Answers("DllInit", 0);
    Click(form, "Button_DLLStart");
    QCOMPARE(FakeBridge::CallsOf("DllInit").size(), size_t(2));
    QCOMPARE(FakeBridge::Calls().size(), size_t(2));
    QCOMPARE(Text(form, "EditDLLStartNum"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "EditDLLStartStatus"), QStringLiteral("0"));
  }

  void counterRunsFromOneToNine()
  {
    TForm1 form;
    // USBMessageCount is a global, not part of the form, so each test resets it before counting.
    USBMessageCount = 0;
    QStringList shown;
    for (int i = 0; i < 10; ++i) {
      form.WMDeviceChange(DBT_DEVNODES_CHANGED);
      shown << Text(form, "Edit1");
    }
    // After 9, the tenth message wraps the display back to 1.
    QCOMPARE(shown, QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "1"}));
    QVERIFY(FakeBridge::Calls().empty());
  }

  void counterAdvancesSilentlyForOtherMessages()
  {
    TForm1 form;
    USBMessageCount = 0;
    form.WMDeviceChange(7);
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("1"));
    // 0x8000 still advances the counter but leaves Edit1 unchanged, so the following 7 shows 3
    // instead of 2.
    form.WMDeviceChange(0x8000);
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("1"));
    form.WMDeviceChange(7);
    QCOMPARE(Text(form, "Edit1"), QStringLiteral("3"));
  }

  // The file of a library named at start, in the tab's free space under the stored group boxes
  // and left of where the adapter box may stand; the stored controls stay where they are.
  void chosenLibraryIsShownWithoutMovingAStoredControl()
  {
    TForm1 shown;
    TForm1 plain;
    const QString file =
        QDir::rootPath() + QStringLiteral("Program Files/A Vendor/Bridge Tools/64-bit/drivers/"
                                          "release/their-bridge-library.dll");
    shown.ShowChosenLibrary(file);
    auto *label = Child<QLabel>(shown, "Label_Chosen_Library");
    // U+200B marks break points in the wrapped text, so it is removed before the path is compared;
    // the tooltip holds the plain native path.
    QVERIFY(label->text().remove(QChar(0x200B)).endsWith(QDir::toNativeSeparators(file)));
    QCOMPARE(label->toolTip(), QDir::toNativeSeparators(file));
    QCOMPARE(shown.windowTitle(), QStringLiteral("Form1"));
    QWidget *sheet = Child(shown, "TabSheet1");
    for (QWidget *stored : Child(plain, "TabSheet1")->findChildren<QWidget *>()) {
      if (stored->objectName().isEmpty())
        continue;
      QWidget *same = Child(shown, qPrintable(stored->objectName()));
      QCOMPARE(same->geometry(), stored->geometry());
      // Only the label's siblings are tested for overlap, because geometries of widgets with other
      // parents are in other coordinate systems.
      if (same->parentWidget() == label->parentWidget())
        QVERIFY2(!same->geometry().intersects(label->geometry()), qPrintable(stored->objectName()));
    }
    // The path breaks after its separators to fit the column.
    const QRect column = Child(shown, "GroupBox18")->geometry();
    QCOMPARE(label->geometry().left(), column.left());
    QCOMPARE(label->geometry().width(), column.width());
    QVERIFY(label->geometry().height() >= 3 * label->fontMetrics().height());
    QVERIFY(label->geometry().right() < 312);
    QVERIFY(sheet->isAncestorOf(label));
  }

  void endToEndDllStart()
  {
    // No answer is set here; the OK and 0 come from the virtual chip.
    BindVirtualChip();
    TForm1 form;
    Click(form, "Button_DLLStart");
    QCOMPARE(Text(form, "EditDLLStartNum"), QStringLiteral("OK"));
    QCOMPARE(Text(form, "EditDLLStartStatus"), QStringLiteral("0"));
  }
};

QTEST_MAIN(TstInitializeTab)
#include "tst_initialize_tab.moc"
