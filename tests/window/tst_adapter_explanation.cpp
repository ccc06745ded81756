// The Initialize tab on a library that reports what its start found (the optional functions
// of BridgeOptional.h, here scripted): why DLLStart failed, what to do, a choice of adapter for
// this run and, only when asked, for later starts. On a library without them nothing changes.
#include "Bridge.h"
#include "StartReport.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>

namespace {

// The scripted library's own extras.
void Script(int32_t result, const QByteArray &report)
{
  // Looks up the scripted library's ReportingBridgeScript by name, with BRIDGE_STACK_BYTES of its
  // parameter list, casts it to that signature and calls it. It passes the result the next
  // DLLStart should answer and the report it should leave. Only constData() is handed over, so the
  // caller's QByteArray must still be alive during the call.
  reinterpret_cast<void (*)(int32_t, const char *)>(BridgeExtraFunction(
      "ReportingBridgeScript", BRIDGE_STACK_BYTES((int32_t result, const char *report))))(
      result, report.constData());
}

// The path that the scripted save names by default and that several reports embed. Expected texts
// are built from the same constant, so the report and the expectation always agree.
const QByteArray ConfigPath = "/home/user/.config/bridge-panel/linux-bridge.conf";

// What the next save answers, and the library's words on it.
void Reset(int32_t answerOfSave = 0, const QByteArray &wordsOfSave = ConfigPath)
{
  // Arms the answer and the words of the library's next save. init calls it with the defaults, so
  // every test starts from a save that succeeds and names ConfigPath. saveOnlyWhenAsked overrides
  // both to script failures (-8, -2) and words that carry advice after a tab.
  reinterpret_cast<void (*)(int32_t, const char *)>(BridgeExtraFunction(
      "ReportingBridgeReset", BRIDGE_STACK_BYTES((int32_t answerOfSave, const char *words))))(
      answerOfSave, wordsOfSave.constData());
}

// Counts the DLLStart calls that the scripted library has seen. chooseForThisRun expects 2, the
// button's start plus the restart after Use. saveOnlyWhenAsked expects 1, which shows that saving
// starts nothing.
int Inits()
{
  return reinterpret_cast<int32_t (*)()>(
      BridgeExtraFunction("ReportingBridgeInits", BRIDGE_STACK_BYTES((void))))();
}

// What the library was asked to choose and save: "chosen KEY=VALUE" and "saved KEY=VALUE".
QString Asked()
{
  // The library's record arrives as UTF-8 and is decoded into a QString. An empty string means
  // nothing was chosen or saved, which is checked before any choice button is pressed.
  return QString::fromUtf8(reinterpret_cast<const char *(*)()>(
      BridgeExtraFunction("ReportingBridgeAsked", BRIDGE_STACK_BYTES((void))))());
}

// Tab-separated records, one per line, with the kind first. The two adapter rows hold bus, name,
// VID:PID and serial; the second has an empty serial. Each bus has a choice line giving the key
// and value that select it. The key line holds the key in effect, its value and its source.
// Dropping the kind from each adapter row gives the expected grid rows, e.g. "9|Second
// adapter|1209:0002|".
const QByteArray TwoAdapters = "result\t-7\n"
                               "reason\tseveral I2C adapters match\n"
                               "adapter\t7\tFirst adapter\t1209:0001\tS1\n"
                               "adapter\t9\tSecond adapter\t1209:0002\t\n"
                               "choice\t7\tBRIDGE_USB\t1209:0001:S1\n"
                               "choice\t9\tBRIDGE_USB\t1209:0002\n"
                               "key\tBRIDGE_USB\t1209\tfile\n"
                               "explain\tSeveral I2C adapters were found (below).\n";

// Returns the whole report memo text. Callers look for fragments in it rather than compare it
// whole.
QString Explanation(TForm1 &form)
{
  return Child<QPlainTextEdit>(form, "Memo_Adapter_Report")->toPlainText();
}

// Flattens the adapter grid to one string per row, with the cells joined by '|', so a table can be
// compared as a QStringList. An empty serial leaves a trailing '|'.
QStringList GridRows(TForm1 &form)
{
  auto *grid = Child<QTableWidget>(form, "Grid_Adapters");
  QStringList rows;
  // Zero rows give an empty list, the expectation for reports that name no adapter. Each cell's
  // item is dereferenced, so every cell must hold an item.
  for (int row = 0; row < grid->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column)
      cells << grid->item(row, column)->text();
    rows << cells.join(QLatin1Char('|'));
  }
  return rows;
}

// The widgets that Tab reaches from the start button, in order, up to the first one outside
// the Initialize tab.
QStringList TabStops(TForm1 &form)
{
  // Walks Qt's focus chain from the start button until it wraps back to the form itself.
  QStringList stops;
  QWidget *sheet = Child(form, "TabSheet1");
  for (QWidget *widget = Child(form, "Button_DLLStart")->nextInFocusChain(); widget != &form;
       widget = widget->nextInFocusChain()) {
    // Skips what Tab passes over: widgets hidden relative to the form, disabled widgets, and those
    // whose focus policy lacks TabFocus. Because of this, the choice buttons count only once a row
    // is selected.
    if (!widget->isVisibleTo(&form) || !widget->isEnabled() ||
        !(widget->focusPolicy() & Qt::TabFocus))
      continue;
    // Stops at the first reachable widget outside TabSheet1, so the list ends where Tab leaves the
    // tab. Widgets of the sheet that come later in the chain are not counted.
    if (!sheet->isAncestorOf(widget))
      break;
    stops << widget->objectName();
  }
  return stops;
}

} // namespace

// Qt Test runs each private slot as a test and calls init before each one. Each *_data slot
// supplies the rows for the slot of the same name.
class TstAdapterExplanation : public QObject {
  Q_OBJECT

private slots:
  void init()
  {
    // Binds the reporting library anew for every test; an empty error string means the bind
    // worked. Reset then discards a save answer scripted by the previous row.
    QCOMPARE(BindBridge(QStringLiteral(REPORTING_LIBRARY)), QString());
    Reset();
  }

  // The virtual chip, like any other library, has no report: no new widget, the title stays.
  void otherLibrariesLookAsBefore()
  {
    // Replaces init's binding with the virtual chip, a library without the reporting functions.
    // That is why the adapter box is not even created and findChild returns null.
    BindVirtualChip();
    TForm1 form;
    QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("GroupBox_Adapter")), nullptr);
    Click(form, "Button_DLLStart");
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    // An empty list means the first Tab stop after the start button already lies outside the tab,
    // so nothing was added to the keyboard order.
    QCOMPARE(TabStops(form), QStringList());
  }

  // Before DLLStart the box exists but is hidden, so the tab looks as it always did.
  void hiddenUntilTheFirstStart()
  {
    TForm1 form;
    // isVisibleTo(&form) judges visibility as if the form were shown, so this test needs no show()
    // call.
    QVERIFY(!Child(form, "GroupBox_Adapter")->isVisibleTo(&form));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
  }

  // Each row scripts DLLStart's answer and report. It names the fragments the explanation must
  // contain, the expected grid rows and the title. The title gains " - i2c-N name" only in rows
  // whose report has a chosen line (bus 7 and bus 3 below); all others keep "Form1".
  void explainsTheStart_data()
  {
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QStringList>("said");
    QTest::addColumn<QStringList>("grid");
    QTest::addColumn<QString>("title");
    // A nonzero result is expected as "DLLStart answered -7: " followed by the reason line. The
    // config line holds the path and an empty third field.
    QTest::newRow("no adapter")
        << -7
        << QByteArray("result\t-7\nreason\tno I2C adapter matches\nconfig\t" + ConfigPath +
                      "\t\nexplain\tNo I2C adapter was found. Connect the adapter.\n"
                      "explain\tThe keys BRIDGE_I2C (a bus number, /dev/i2c-N or the adapter's "
                      "name) and BRIDGE_USB (VVVV:PPPP or VVVV:PPPP:SERIAL) choose the adapter, "
                      "from the environment or from " +
                      ConfigPath + ". Without them...\n")
        << QStringList{"DLLStart answered -7: no I2C adapter matches", "No I2C adapter was found",
                       "BRIDGE_I2C (a bus number, /dev/i2c-N or the adapter's name)",
                       "BRIDGE_USB (VVVV:PPPP or VVVV:PPPP:SERIAL)",
                       "from the environment or from " + ConfigPath + ". "}
        << QStringList() << "Form1";
    // The config line has an empty path and a reason in its third field. There are no adapter
    // rows, so the grid stays empty and hidden.
    QTest::newRow("no configuration file")
        << -7
        << QByteArray("result\t-7\nconfig\t\tXDG_CONFIG_HOME is not set and HOME is not set\n"
                      "explain\tThe keys choose the adapter, from the environment only (the "
                      "library reads no configuration file: XDG_CONFIG_HOME is not set and HOME "
                      "is not set).\n")
        << QStringList{"from the environment only (the library reads no configuration file: "
                       "XDG_CONFIG_HOME is not set and HOME is not set)."}
        << QStringList() << "Form1";
    // The key line's three fields are expected as "Keys in effect: BRIDGE_USB=1209 (file)".
    QTest::newRow("two adapters") << -7 << TwoAdapters
                                  << QStringList{"several I2C adapters match",
                                                 "Several I2C adapters were found",
                                                 "Keys in effect: BRIDGE_USB=1209 (file)"}
                                  << QStringList{"7|First adapter|1209:0001|S1",
                                                 "9|Second adapter|1209:0002|"}
                                  << "Form1";
    // The denied line holds node, group and mode. The adapter row still fills the grid even though
    // the start failed with -8.
    QTest::newRow("i2c node, group i2c")
        << -8
        << QByteArray("result\t-8\nreason\taccess denied\nadapter\t7\tA\t1209:0001\tS1\n"
                      "denied\t/dev/i2c-7\ti2c\t0660\n"
                      "explain\t/dev/i2c-7 belongs to group i2c (mode 0660) and this user may not "
                      "open it. Join group i2c: sudo usermod -aG i2c $USER, then log in again.\n")
        << QStringList{"DLLStart answered -8: access denied",
                       "/dev/i2c-7 belongs to group i2c (mode 0660)",
                       "sudo usermod -aG i2c $USER, then log in again"}
        << QStringList{"7|A|1209:0001|S1"} << "Form1";
    QTest::newRow("i2c node, group root")
        << -8
        << QByteArray("result\t-8\ndenied\t/dev/i2c-7\troot\t0600\n"
                      "explain\t/dev/i2c-7 belongs to group root (mode 0600) and this user may "
                      "not open it. i2c-tools' udev rule gives /dev/i2c-* to group i2c.\n")
        << QStringList{"/dev/i2c-7 belongs to group root (mode 0600)",
                       "i2c-tools' udev rule gives /dev/i2c-* to group i2c"}
        << QStringList() << "Form1";
    // Part lines hold name, code and detail. The -3 part is expected with its code, the 0 part
    // without one. "The library's messages:" must be followed directly by "BRIDGE_GPIO ignored",
    // so the first two notes, which repeat the reason and list the adapter, may not stand there.
    // The indentation of "  indented" must survive.
    QTest::newRow("gpio side -3, adapter in use")
        << 0
        << QByteArray("result\t0\nadapter\t7\tMy USB adapter\t1209:0001\tS1\nchosen\t7\n"
                      "part\tGPIO (GP0 to GP3)\t-3\tno GPIO chip under the adapter's USB device\n"
                      "part\tIIO (ADC and DAC)\t0\tiio:device0 \"fake-adc\", 3 ADC channels\n"
                      "reason\tthe reason.\nnote\tthe reason. Adapters:\nnote\t  i2c-7\n"
                      "note\tBRIDGE_GPIO ignored\nnote\t  indented\n")
        << QStringList{"In use: i2c-7 \"My USB adapter\", USB 1209:0001, serial S1.",
                       "GPIO (GP0 to GP3): -3, no GPIO chip under the adapter's USB device",
                       "IIO (ADC and DAC): iio:device0 \"fake-adc\", 3 ADC channels",
                       "The library's messages:\nBRIDGE_GPIO ignored\n  indented"}
        << QStringList{"7|My USB adapter|1209:0001|S1"} << "Form1 - i2c-7 My USB adapter";
    // The empty VID:PID and serial fields give the grid row "3|Board bus||".
    QTest::newRow("gpio chip denied")
        << 0
        << QByteArray("result\t0\nadapter\t3\tBoard bus\t\t\nchosen\t3\n"
                      "part\tGPIO (GP0 to GP3)\t-8\taccess denied\n"
                      "explain\tGPIO chips (/dev/gpiochip*) need a udev rule of your own that "
                      "gives them to a group you are in, or root.\n")
        << QStringList{"GPIO (GP0 to GP3): -8, access denied",
                       "GPIO chips (/dev/gpiochip*) need a udev rule of your own", "or root"}
        << QStringList{"3|Board bus||"} << "Form1 - i2c-3 Board bus";
    // An explain line alone with result 0 is still shown. The grid stays empty, and the title
    // stays because no chosen line exists.
    QTest::newRow("usbfs node denied")
        << 0
        << QByteArray("result\t0\nexplain\tThe USB device node that Reset_Device uses need a "
                      "udev rule of your own.\n")
        << QStringList{"The USB device node that Reset_Device uses need a udev rule"}
        << QStringList() << "Form1";
  }

  void explainsTheStart()
  {
    QFETCH(int, result);
    QFETCH(QByteArray, report);
    QFETCH(QStringList, said);
    QFETCH(QStringList, grid);
    QFETCH(QString, title);
    Script(result, report);
    TForm1 form;
    // The stored fields show what they always show.
    ExpectClickShows(form, "Button_DLLStart", {},
                     {{"EditDLLStartNum", result == 0 ? "OK" : "FAIL"},
                      {"EditDLLStartStatus", QString::number(result)}});
    QVERIFY(Child(form, "GroupBox_Adapter")->isVisibleTo(&form));
    const QString shown = Explanation(form);
    for (const QString &text : said)
      QVERIFY2(shown.contains(text), qPrintable(shown + "\n--- lacks: " + text));
    QCOMPARE(GridRows(form), grid);
    // The grid is shown only when the report lists adapters.
    QCOMPARE(Child(form, "Grid_Adapters")->isVisibleTo(&form), !grid.isEmpty());
    QCOMPARE(form.windowTitle(), title);
    // Starting alone never asks the library to choose or save anything.
    QCOMPARE(Asked(), QString());
  }

  // Chosen in the window: the library is told the adapter's choice line for this run, a new
  // start follows, nothing is saved; the window's environment stays as it was.
  void chooseForThisRun()
  {
    Script(-7, TwoAdapters);
    // The two scripts are used in order. The button's start answers -7 with two adapters; the
    // restart after Use answers 0 with bus 9 chosen, which gives the title checked below.
    Script(0, "result\t0\nadapter\t7\tFirst adapter\t1209:0001\tS1\n"
              "adapter\t9\tSecond adapter\t1209:0002\t\nchosen\t9\n");
    TForm1 form;
    Click(form, "Button_DLLStart");
    // With no row selected there is nothing to use, so the button starts out disabled.
    QVERIFY(!Child(form, "Button_Use_Adapter")->isEnabled());
    // Row 1 is adapter 9, whose choice line is "BRIDGE_USB 1209:0002".
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(1);
    ExpectClickShows(form, "Button_Use_Adapter", {},
                     {{"EditDLLStartNum", "OK"}, {"EditDLLStartStatus", "0"}});
    QCOMPARE(Inits(), 2);
    QCOMPARE(Asked(), QStringLiteral("chosen BRIDGE_USB=1209:0002\n"));
    // The choice goes to the library, not into the window's own environment.
    QVERIFY(qEnvironmentVariableIsEmpty("BRIDGE_I2C") && qEnvironmentVariableIsEmpty("BRIDGE_USB"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1 - i2c-9 Second adapter"));
  }

  // An adapter the report names no choice for cannot be chosen or saved.
  void noChoiceLineNoChoice()
  {
    // This adapter has no choice line, so selecting it must enable neither Use nor Save.
    Script(-7, "result\t-7\nadapter\t7\tA\t1209:0001\tS1\n");
    TForm1 form;
    Click(form, "Button_DLLStart");
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(0);
    QVERIFY(!Child(form, "Button_Use_Adapter")->isEnabled());
    QVERIFY(!Child(form, "Button_Save_Adapter")->isEnabled());
  }

  // Stored only on request, under the choice the report names for that adapter; the label says
  // where in the library's words, or why not, and shows a device's text as it is.
  void saveOnlyWhenAsked_data()
  {
    QTest::addColumn<QByteArray>("adapters");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QByteArray>("words");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("said");
    // Three adapters, each with its own choice line. The row index follows grid order: row 0 saves
    // BRIDGE_USB=1209:0001:S1, row 1 BRIDGE_USB=1209:0002, row 2 BRIDGE_I2C=0.
    const QByteArray distinct = "adapter\t7\tA\t1209:0001\tS1\nadapter\t9\tB\t1209:0002\t\n"
                                "adapter\t0\tBoard\t\t\n"
                                "choice\t7\tBRIDGE_USB\t1209:0001:S1\n"
                                "choice\t9\tBRIDGE_USB\t1209:0002\nchoice\t0\tBRIDGE_I2C\t0\n";
    // Same name and VID:PID, no serial, so only the bus tells the twins apart. Their choice lines
    // key on BRIDGE_I2C, and row 1 must save BRIDGE_I2C=9, not the first match.
    const QByteArray twins = "adapter\t7\tA\t1209:0001\t\nadapter\t9\tA\t1209:0001\t\n"
                             "choice\t7\tBRIDGE_I2C\t7\nchoice\t9\tBRIDGE_I2C\t9\n";
    // The suffix " in PATH." that every successful label ends with.
    const QString in = QStringLiteral(" in ") + ConfigPath + ".";
    QTest::newRow("USB with serial")
        << distinct << 0 << 0 << ConfigPath << "BRIDGE_USB=1209:0001:S1\n"
        << "Saved BRIDGE_USB=1209:0001:S1" + in;
    QTest::newRow("USB alone") << distinct << 1 << 0 << ConfigPath << "BRIDGE_USB=1209:0002\n"
                               << "Saved BRIDGE_USB=1209:0002" + in;
    QTest::newRow("board bus") << distinct << 2 << 0 << ConfigPath << "BRIDGE_I2C=0\n"
                               << "Saved BRIDGE_I2C=0" + in;
    QTest::newRow("identical twins") << twins << 1 << 0 << ConfigPath << "BRIDGE_I2C=9\n"
                                     << "Saved BRIDGE_I2C=9" + in;
    // Words holding a tab: the part before it is the file named, and the part after it is advice.
    // The label is expected to append the advice after the saved sentence.
    QTest::newRow("the library's advice after the save")
        << distinct << 1 << 0
        << ConfigPath + "\tBRIDGE_I2C=3 in that file also applies; remove it if it names another "
                        "adapter."
        << "BRIDGE_USB=1209:0002\n"
        << "Saved BRIDGE_USB=1209:0002" + in +
               " BRIDGE_I2C=3 in that file also applies; remove it if it names another adapter.";
    // A nonzero answer turns the label into "Not saved (answer): words." The words are the reason,
    // and a full stop is added.
    QTest::newRow("file not writable")
        << distinct << 0 << -8 << ConfigPath + ": Permission denied"
        << "BRIDGE_USB=1209:0001:S1\n"
        << QString("Not saved (-8): " + ConfigPath + ": Permission denied.");
    QTest::newRow("no configuration file")
        << distinct << 0 << -2
        << QByteArray("there is no configuration file: XDG_CONFIG_HOME is not set and HOME is not "
                      "set")
        << "BRIDGE_USB=1209:0001:S1\n"
        << "Not saved (-2): there is no configuration file: XDG_CONFIG_HOME is not set and HOME "
           "is not set.";
    // The serial's markup must reach the library and the label unchanged. The PlainText check in
    // the test keeps the label from rendering it.
    QTest::newRow("markup in a serial")
        << QByteArray("adapter\t7\tA\t1209:0001\t<b>S1</b><img src=x>\n"
                      "choice\t7\tBRIDGE_USB\t1209:0001:<b>S1</b><img src=x>\n")
        << 0 << 0 << ConfigPath << "BRIDGE_USB=1209:0001:<b>S1</b><img src=x>\n"
        << "Saved BRIDGE_USB=1209:0001:<b>S1</b><img src=x>" + in;
  }

  void saveOnlyWhenAsked()
  {
    QFETCH(QByteArray, adapters);
    QFETCH(int, row);
    QFETCH(int, answer);
    QFETCH(QByteArray, words);
    QFETCH(QString, saved);
    QFETCH(QString, said);
    // Arms the save's answer before the start, so the Save click below meets the row's scripted
    // outcome.
    Reset(answer, words);
    Script(-7, "result\t-7\n" + adapters);
    TForm1 form;
    Click(form, "Button_DLLStart");
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(row);
    QCOMPARE(Asked(), QString());
    Click(form, "Button_Save_Adapter");
    // Exactly one saved record is expected: the selected row's choice line as KEY=VALUE.
    QCOMPARE(Asked(), "saved " + saved);
    auto *label = Child<QLabel>(form, "Label_Save_Result");
    QCOMPARE(label->text(), said);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    // Saving restarts nothing; only the button's own start was counted.
    QCOMPARE(Inits(), 1);
  }

  // The file named is the library's, whatever the window's own environment would suggest.
  void theLibrarysFileIsNamedNotAGuess()
  {
    // Keeps the window's variables so they can be restored. A null QByteArray marks one that was
    // unset.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME"), home = qgetenv("HOME");
    // A relative XDG_CONFIG_HOME and no HOME: a window guessing the path itself would produce
    // "rel/...", which the check below rules out.
    qputenv("XDG_CONFIG_HOME", "rel");
    qunsetenv("HOME");
    Script(-7, "result\t-7\nadapter\t7\tA\t1209:0001\tS1\nchoice\t7\tBRIDGE_USB\t1209:0001:S1\n"
               "config\t" +
                   ConfigPath +
                   "\t\nexplain\tThe keys choose the adapter, from the environment or from " +
                   ConfigPath + ".\n");
    TForm1 form;
    Click(form, "Button_DLLStart");
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(0);
    Click(form, "Button_Save_Adapter");
    for (const auto &[name, value] : {std::pair{"XDG_CONFIG_HOME", xdg}, std::pair{"HOME", home}})
      value.isNull() ? qunsetenv(name) : qputenv(name, value);
    QVERIFY2(Explanation(form).contains("from the environment or from " + ConfigPath),
             qPrintable(Explanation(form)));
    QVERIFY(!Explanation(form).contains(QStringLiteral("rel/")));
    QCOMPARE(Child<QLabel>(form, "Label_Save_Result")->text(),
             "Saved BRIDGE_USB=1209:0001:S1 in " + ConfigPath + ".");
  }

  // A report of any length is read whole: its length asked first, then filled.
  void longReportIsReadWhole_data()
  {
    QTest::addColumn<int>("notes");
    // Each note line is about 40 bytes, so 400 notes come to roughly 16 KB and 30000 notes pass 1
    // MiB.
    QTest::newRow("longer than a first guess") << 400;
    QTest::newRow("over a MiB") << 30000;
  }

  void longReportIsReadWhole()
  {
    QFETCH(int, notes);
    QByteArray report = "result\t-7\n";
    for (int note = 0; note < notes; ++note)
      report += "note\tline " + QByteArray::number(note) + " of what the library said\n";
    Script(-7, report);
    TForm1 form;
    Click(form, "Button_DLLStart");
    const QString last = QStringLiteral("line %1 of what the library said").arg(notes - 1);
    // The last note can only end the text if the report was read to its end.
    QVERIFY(Explanation(form).endsWith(last));
  }

  // Past the window's limit the report is cut, and the explanation ends saying so.
  void reportPastTheLimitIsCutWithAMark()
  {
    // The report comes to 10 ("result\t-7\n") + 5 ("note\t") + 100 + 1 = 116 bytes, the length the
    // cut message states.
    Script(-7, "result\t-7\nnote\t" + QByteArray(100, 'x') + "\n");
    TForm1 form;
    Click(form, "Button_DLLStart");
    // Read with a limit of 64 bytes, the expected message reports 63 shown.
    const StartReport report = ReadStartReport(64);
    QCOMPARE(report.cut, QStringLiteral("[The library's report is cut here: it is 116 bytes long, "
                                        "the first 63 are shown.]"));
    QVERIFY(ExplainStartReport(report).endsWith(report.cut));
  }

  // At the stored size the box lies in the tab's free space, clear of the stored boxes, and
  // Tab reaches it after the stored controls.
  void fitsAndIsReachableByKeyboard()
  {
    Script(-7, TwoAdapters);
    TForm1 form;
    form.show();
    Click(form, "Button_DLLStart");
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget *box = Child(form, "GroupBox_Adapter");
    // GroupBox3's grandparent is taken as the tab's visible area; the new box must lie wholly
    // inside it.
    auto *viewport = Child(form, "GroupBox3")->parentWidget()->parentWidget();
    const QRect seen(viewport->mapTo(&form, QPoint()), viewport->size());
    const QRect placed(box->mapTo(&form, QPoint()), box->size());
    // On failure, reports the box's position and size and the size of the area.
    QVERIFY2(seen.contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                                   .arg(placed.x())
                                                   .arg(placed.y())
                                                   .arg(placed.width())
                                                   .arg(placed.height())
                                                   .arg(seen.width())
                                                   .arg(seen.height())));
    for (const char *stored : {"GroupBox3", "GroupBox18"})
      QVERIFY(!box->geometry().intersects(Child(form, stored)->geometry()));
    // Selecting a row enables Use and Save, so TabStops counts them.
    Child<QTableWidget>(form, "Grid_Adapters")->selectRow(0);
    QCOMPARE(TabStops(form), QStringList({"Memo_Adapter_Report", "Grid_Adapters",
                                          "Button_Use_Adapter", "Button_Save_Adapter"}));
  }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TstAdapterExplanation)
#include "tst_adapter_explanation.moc"
