// Results that can be read, keyboard ways in and out of the I2C grids, texts of any length,
// and the panel's own icon.
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

#include <cmath>
#include <vector>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(QColor colour)
{
  // Converts one sRGB channel in 0..1 to linear light: small values are scaled straight down, the
  // rest go through the 2.4 power curve, so 0.5 gives about ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
  const auto linear = [](double value) {
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  // The green weight dominates, so pure green is far lighter than pure blue; white sums to 1 and
  // black to 0.
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(QColor one, QColor other)
{
  // The 0.05 added to both sides keeps black from dividing by zero: white against black gives 1.05
  // / 0.05 = 21, the top of the scale.
  const double a = Luminance(one) + 0.05, b = Luminance(other) + 0.05;
  // Dividing the larger by the smaller makes the ratio independent of argument order and never
  // below 1.
  return std::max(a, b) / std::min(a, b);
}

// The picture's most frequent colour, and the highest contrast any pixel has against it.
std::pair<QColor, double> BackgroundAndBestContrast(const QImage &image)
{
  // Counts exact QRgb values, alpha included, so two shades one step apart are separate entries.
  QHash<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ++counts[image.pixel(x, y)];
  // The scan keeps a key only when its count is strictly greater, so among equally frequent
  // colours the one met first in the hash's unspecified order wins.
  QRgb background = counts.begin().key();
  for (auto it = counts.begin(); it != counts.end(); ++it)
    if (it.value() > counts[background])
      background = it.key();
  // Starts at 1, the ratio of a colour with itself, so a one-colour picture reports 1.
  double best = 1;
  for (auto it = counts.begin(); it != counts.end(); ++it)
    best = std::max(best, Contrast(QColor(background), QColor(it.key())));
  return {QColor(background), best};
}

// Object names of the two I2C grids, shared by the tests and the data rows below.
const char *const SendGrid = "StringGrid_Sen_i2c_Data";
const char *const ReceiveGrid = "StringGrid_Rec_i2c_Data";

QTabWidget *Pages(TForm1 &form)
{
  return Child<QTabWidget>(form, "PageControl1");
}

// Shows the form, active, on the I2C tab.
[[nodiscard]] bool ShowOnI2cTab(TForm1 &form)
{
  // The tab is switched whatever the wait returned; the caller checks the returned flag with
  // QVERIFY.
  form.show();
  const bool active = QTest::qWaitForWindowActive(&form);
  Pages(form)->setCurrentWidget(Child(form, "TabSheet9"));
  return active;
}

// A keystroke as the keyboard gives it: to the widget that has the focus.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
  // Going through the focus widget means a key lands where a real keystroke would, for example in
  // an open cell editor rather than its grid.
  QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// Typing into a grid cell: the first key opens the cell's editor, which takes the rest.
void TypeIntoCell(QTableWidget *grid, const QString &text)
{
  // A one-character text leaves mid(1) empty, so nothing more is typed.
  QTest::keyClicks(grid, text.left(1));
  QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
}

QString FocusName()
{
  // With nothing focused this returns an empty name, which matches none of the names the tests
  // compare against.
  QWidget *focus = QApplication::focusWidget();
  return focus ? focus->objectName() : QString();
}

QPoint Current(QTableWidget *grid)
{
  // The point carries row in x and column in y, so QPoint(1024, 1) reads as row 1024, column 1.
  return {grid->currentRow(), grid->currentColumn()};
}

// With one more character the text is 40,000 long, past the 32,767 characters at which QLineEdit
// cuts by default.
const QString Zeros = QString(39999, u'0');

} // namespace

class TstReadableReachable : public QObject {
  Q_OBJECT

private slots:
  // Runs before every test function, so each test starts from a freshly installed FakeBridge and
  // its call record.
  void init() { FakeBridge::Install(); }

  void disabledResultTextHasContrast()
  {
    TForm1 form;
    // The disabled colour group is read because the result field is disabled, as checked just
    // below.
    const QPalette colours = Child(form, "Edit_VIDPID_Result1")->palette();
    const double ratio = Contrast(colours.color(QPalette::Disabled, QPalette::Text),
                                  colours.color(QPalette::Disabled, QPalette::Base));
    // 4.5:1 is the WCAG minimum for normal text; the ratio is printed if it falls short.
    QVERIFY2(ratio >= 4.5, qPrintable(QString::number(ratio)));
    QVERIFY(!Child(form, "Edit_VIDPID_Result1")->isEnabled());
    // Inputs and captions keep their colours.
    QCOMPARE(Child(form, "Edit_New_PS")->palette().color(QPalette::Active, QPalette::Base),
             QColor(128, 255, 128));
    // The input field keeps the application's text colour, not one of its own.
    QCOMPARE(Child(form, "Edit_New_PS")->palette().color(QPalette::Active, QPalette::Text),
             QApplication::palette().color(QPalette::Active, QPalette::Text));
    QCOMPARE(Child<QLabel>(form, "Label1")->palette().color(QPalette::WindowText),
             QColor(0, 128, 0));
  }

  // What is drawn, pixel by pixel: the darkest text pixel against the field's background.
  void drawnResultTextHasContrast()
  {
    TForm1 form;
    // A result text is needed or the grabbed field would show only background.
    SetText(form, "Edit_VIDPID_Result1", QStringLiteral("-66"));
    form.show();
    // Exposed rather than active is enough here, since only the drawing is examined.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Pages(form)->setCurrentWidget(Child(form, "TabSheet2"));
    const auto [background, best] =
        BackgroundAndBestContrast(Child(form, "Edit_VIDPID_Result1")->grab().toImage());
    // The background is the most frequent pixel colour, so the check covers the text's best pixel
    // against the field's fill, not against borders.
    QVERIFY2(best >= 4.5, qPrintable(QString::number(best) + " on " + background.name()));
  }

  void tabBarFocusIsVisible()
  {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTabBar *bar = Pages(form)->tabBar();
    // Focus is first placed elsewhere so the "before" picture shows the bar without focus.
    Child(form, "Button_DLLStart")->setFocus(Qt::TabFocusReason);
    const QImage before = bar->grab().toImage();
    bar->setFocus(Qt::BacktabFocusReason);
    QVERIFY(bar->hasFocus());
    const QImage after = bar->grab().toImage();
    // Compares the same pixel before and after the bar takes focus; 3:1, the WCAG figure for
    // non-text indicators, must appear somewhere.
    double best = 1;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x)
        best = std::max(best, Contrast(QColor(before.pixel(x, y)), QColor(after.pixel(x, y))));
    QVERIFY2(best >= 3, qPrintable(QString::number(best)));
  }

  void tabLeavesTheReceiveGridBothWays()
  {
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    Child(form, "Edit_Rec_Bus_Speed")->setFocus(Qt::TabFocusReason);
    // The receive grid takes focus as a whole: one Tab enters it and the next leaves it, in both
    // directions.
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QString::fromLatin1(ReceiveGrid));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Button_Write_I2C_Data"));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QString::fromLatin1(ReceiveGrid));
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Edit_Rec_Bus_Speed"));
  }

  // Tab walks the data cells of rows 1 to 1024 and leaves past the last; Shift+Tab walks
  // back and leaves before the first. The row-number column is never visited.
  void tabWalksTheSendGridsDataCellsBothWays()
  {
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    auto *grid = Child<QTableWidget>(form, SendGrid);
    Child(form, "Edit_Tr_Bus_Speed")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QString::fromLatin1(SendGrid));
    // Entering forward lands on row 1, column 1, skipping row 0 and the row-number column 0.
    QCOMPARE(Current(grid), QPoint(1, 1));
    // 1023 more presses walk rows 2 to 1024, each staying in column 1.
    for (int row = 2; row <= 1024; ++row) {
      Press(Qt::Key_Tab);
      QCOMPARE(Current(grid), QPoint(row, 1));
    }
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Button_Stop_I2C_DataTransfer"));

    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QString::fromLatin1(SendGrid));
    // Entering backward lands on the last data cell, row 1024.
    QCOMPARE(Current(grid), QPoint(1024, 1));
    for (int row = 1023; row >= 1; --row) {
      Press(Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(Current(grid), QPoint(row, 1));
    }
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusName(), QStringLiteral("Edit_Tr_Bus_Speed"));
  }

  // The quick way out of the send grid: Ctrl+End to the last data cell, then Tab.
  void ctrlEndThenTabLeavesTheSendGrid()
  {
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    auto *grid = Child<QTableWidget>(form, SendGrid);
    Child(form, "Edit_Tr_Bus_Speed")->setFocus(Qt::TabFocusReason);
    Press(Qt::Key_Tab);
    // Ctrl+End must land on column 1, not on a row-number cell, or the following Tab would not
    // leave.
    Press(Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(Current(grid), QPoint(1024, 1));
    Press(Qt::Key_Tab);
    QCOMPARE(FocusName(), QStringLiteral("Button_Stop_I2C_DataTransfer"));
    Press(Qt::Key_Tab);
    // The second Tab proves the focus chain goes on past the Stop button to the Scan button.
    QCOMPARE(FocusName(), QStringLiteral("Button_Scan_I2C_Bus"));
  }

  // From a cell being edited Tab keeps what was typed and moves on as from any cell.
  void tabFromTheCellEditorCommitsAndMovesOn()
  {
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    auto *grid = Child<QTableWidget>(form, SendGrid);
    // Mouse focus with an explicit cell avoids the Tab-entry placement on row 1.
    grid->setFocus(Qt::MouseFocusReason);
    grid->setCurrentCell(5, 1);
    TypeIntoCell(grid, "17");
    // The first typed key must have opened a QLineEdit editor inside the grid.
    QVERIFY(grid->findChild<QLineEdit *>());
    Press(Qt::Key_Tab);
    // Tab both committed "17" into row 5 and moved down to row 6 while the grid kept the focus.
    QCOMPARE(grid->item(5, 1)->text(), QStringLiteral("17"));
    QCOMPARE(Current(grid), QPoint(6, 1));
    QCOMPARE(FocusName(), QString::fromLatin1(SendGrid));
    TypeIntoCell(grid, "3");
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    // Shift+Tab commits the same way and moves up, from row 6 back to row 5.
    QCOMPARE(grid->item(6, 1)->text(), QStringLiteral("3"));
    QCOMPARE(Current(grid), QPoint(5, 1));

    grid->setCurrentCell(1024, 1);
    TypeIntoCell(grid, "9");
    Press(Qt::Key_Tab);
    // On the last row Tab still commits before the focus leaves the grid.
    QCOMPARE(grid->item(1024, 1)->text(), QStringLiteral("9"));
    QCOMPARE(FocusName(), QStringLiteral("Button_Stop_I2C_DataTransfer"));
  }

  // The page keys leave either grid, also from an open cell editor, for the next or the
  // previous page (the I2C page is the last; the pages wrap around).
  void pageKeysLeaveTheGrids_data()
  {
    QTest::addColumn<QString>("grid");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("page");
    // Each key pairs with the page it should open: next from the last page wraps to TabSheet1,
    // previous gives TabSheet8.
    const struct {
      const char *name;
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char *page;
    } keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, "TabSheet1"},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, "TabSheet8"},
        {"Ctrl+PgDn", Qt::Key_PageDown, Qt::ControlModifier, "TabSheet1"},
        {"Ctrl+PgUp", Qt::Key_PageUp, Qt::ControlModifier, "TabSheet8"}};
    // Four keys times three grid setups make 12 rows, named for example "Ctrl+PgUp
    // StringGrid_Sen_i2c_Data editing"; only the send grid is tried with an open editor.
    for (const auto &key : keys)
      for (const auto &[grid, editing] :
           {std::pair{ReceiveGrid, false}, std::pair{SendGrid, false}, std::pair{SendGrid, true}})
        QTest::addRow("%s %s%s", key.name, grid, editing ? " editing" : "")
            << grid << editing << int(key.key) << int(key.modifiers) << key.page;
  }

  void pageKeysLeaveTheGrids()
  {
    QFETCH(QString, grid);
    QFETCH(bool, editing);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, page);
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    auto *table = Child<QTableWidget>(form, qPrintable(grid));
    table->setFocus(Qt::MouseFocusReason);
    // Row 3 is a data cell well away from either end, so Tab-walking rules cannot be what moves
    // the focus.
    table->setCurrentCell(3, 1);
    if (editing) {
      TypeIntoCell(table, "5");
      QVERIFY(table->findChild<QLineEdit *>());
    }
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(Pages(form)->currentWidget()->objectName(), page);
    // Neither the table nor any of its children, the cell editor included, may keep the focus
    // after the page change.
    QVERIFY(!table->isAncestorOf(QApplication::focusWidget()) && !table->hasFocus());
    if (editing)
      QCOMPARE(table->item(3, 1)->text(), QStringLiteral("5"));
  }

  // The page keys turn the pages from any other control too.
  void pageKeysTurnThePagesFromAnEdit()
  {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Pages(form)->setCurrentWidget(Child(form, "TabSheet2"));
    Child(form, "Edit_New_PS")->setFocus(Qt::MouseFocusReason);
    Press(Qt::Key_PageDown, Qt::ControlModifier);
    // From TabSheet2 the next page is expected to be TabSheet4.
    QCOMPARE(Pages(form)->currentWidget()->objectName(), QStringLiteral("TabSheet4"));
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    Press(Qt::Key_PageUp, Qt::ControlModifier);
    // Two steps back from TabSheet4 are expected to end on TabSheet1.
    QCOMPARE(Pages(form)->currentWidget()->objectName(), QStringLiteral("TabSheet1"));
  }

  // Every edit keeps a 40,000-character text whole, set or pasted.
  void everyEditTakesAnyLength()
  {
    TForm1 form;
    const QString text = Zeros + "g";
    // Each QLineEdit on the form is checked, so a field added later is covered too.
    for (QLineEdit *edit : form.findChildren<QLineEdit *>()) {
      edit->setText(text);
      QVERIFY2(edit->text() == text, qPrintable(edit->objectName()));
      edit->clear();
      // insert() is the path a paste takes, which can be limited separately from setText.
      edit->insert(text);
      QVERIFY2(edit->text() == text, qPrintable(edit->objectName()));
    }
  }

  // 39,999 zeros then a character: cut at 32,767 the text would be a plain 0.
  void aLongTextReachesTheCallWhole_data()
  {
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("status");
    QTest::addColumn<int>("calls");
    // A trailing "g" makes the text unreadable as a number, so no call is made and the result
    // fields show -66 and NoHEX.
    QTest::newRow("then g") << "g"
                            << "-66"
                            << "NoHEX" << 0;
    // 39,999 zeros then "1" reads as 1, so one SetUsbPowerSource call with 1 is expected; cut
    // short, the text would read 0.
    QTest::newRow("then 1") << "1"
                            << "0"
                            << "Self-Powered" << 1;
  }

  void aLongTextReachesTheCallWhole()
  {
    QFETCH(QString, last);
    QFETCH(QString, code);
    QFETCH(QString, status);
    QFETCH(int, calls);
    TForm1 form;
    form.show();
    Pages(form)->setCurrentWidget(Child(form, "TabSheet2"));
    auto *edit = Child<QLineEdit>(form, "Edit_New_PS");
    edit->setFocus();
    // Selecting all first makes the insert replace the field's existing text, as a paste over a
    // selection would.
    edit->selectAll();
    edit->insert(Zeros + last);
    Click(form, "Button_Set_Power_Source");
    QCOMPARE(Text(form, "Edit_PSret"), code);
    QCOMPARE(Text(form, "Edit_NewPs_Result"), status);
    // Only calls made through FakeBridge since init are counted, so earlier tests cannot add to
    // the count.
    const auto sent = FakeBridge::CallsOf("SetUsbPowerSource");
    QCOMPARE(int(sent.size()), calls);
    if (calls)
      QCOMPARE(sent[0].args[0], 1);
  }

  void theCellEditorTakesAnyLength()
  {
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    std::vector<uint8_t> sent;
    // Records the bytes the write is handed: argument 1 points at the data and argument 2 gives
    // its length; returning 0 reports success.
    FakeBridge::Answers("WriteI2cData", [&sent](const BridgeCall &call) {
      const uint8_t *data = call.Pointer<uint8_t>(1);
      sent.assign(data, data + call.args.at(2));
      return 0;
    });
    auto *grid = Child<QTableWidget>(form, SendGrid);
    grid->setFocus();
    grid->setCurrentCell(1, 1);
    // F2 opens the editor without typing into it, so the whole text arrives through one insert.
    QTest::keyClick(grid, Qt::Key_F2);
    auto *editor = grid->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->insert(Zeros + "7");
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the committed value reach the item before its length is checked.
    QApplication::processEvents();
    // 39,999 zeros plus "7" must be kept as all 40,000 characters.
    QCOMPARE(grid->item(1, 1)->text().size(), 40000);
    SetTexts(
        form,
        {{"Edit_Wi2c_Addr", "$50"}, {"Edit_Transm_Length", "1"}, {"Edit_Tr_Bus_Speed", "100000"}});
    Click(form, "Button_Write_I2C_Data");
    QCOMPARE(Text(form, "Edit_i2C_Wr_Res2"), QStringLiteral("OK"));
    // The long text is read as 7, so exactly one byte, 7, reaches the write.
    QCOMPARE(sent, std::vector<uint8_t>({7}));
  }

  // The cells show the grid's colour; the area right of the data column the window's face.
  void noStripOfTheGridsColourBesideTheCells_data()
  {
    QTest::addColumn<QString>("grid");
    QTest::newRow("send") << SendGrid;
    QTest::newRow("receive") << ReceiveGrid;
  }

  void noStripOfTheGridsColourBesideTheCells()
  {
    QFETCH(QString, grid);
    TForm1 form;
    QVERIFY(ShowOnI2cTab(form));
    auto *table = Child<QTableWidget>(form, qPrintable(grid));
    const QImage picture = table->viewport()->grab().toImage();
    // x just past the right edge of the data column, in viewport coordinates.
    const int right = table->columnViewportPosition(1) + table->columnWidth(1);
    // At least four pixels must lie beyond the column or the outside probe would miss the picture.
    QVERIFY(right + 4 < picture.width());
    const int middle = table->rowViewportPosition(1) + table->rowHeight(1) / 2;
    // Four pixels inside the column show the grid's base colour; four outside must show the form's
    // button colour.
    QCOMPARE(QColor(picture.pixel(right - 4, middle)), table->palette().color(QPalette::Base));
    QCOMPARE(QColor(picture.pixel(right + 4, middle)), form.palette().color(QPalette::Button));
  }

  // The focused button is pressed by Return, the keypad's Enter and Space; in a field Return
  // presses nothing, as no button is the window's default.
  void enterPressesTheFocusedButton_data()
  {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    // Each row gives the field to focus, the key with its modifiers, and how many
    // GetDacVoltageReference calls should follow.
    QTest::newRow("Return on the button") << "Button_Get_DAC_Vref" << int(Qt::Key_Return) << 0 << 1;
    QTest::newRow("keypad Enter on the button")
        << "Button_Get_DAC_Vref" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Space on the button") << "Button_Get_DAC_Vref" << int(Qt::Key_Space) << 0 << 1;
    QTest::newRow("Return in a field") << "Edit_DAC_WTS" << int(Qt::Key_Return) << 0 << 0;
  }

  void enterPressesTheFocusedButton()
  {
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    Pages(form)->setCurrentWidget(Child(form, "TabSheet6"));
    // Tab focus reason puts the focus where keyboard navigation would.
    Child(form, qPrintable(focus))->setFocus(Qt::TabFocusReason);
    QCOMPARE(FocusName(), focus);
    Press(Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(int(FakeBridge::CallsOf("GetDacVoltageReference").size()), presses);
    // The total call count proves the key made no other bridge call besides the expected one.
    QCOMPARE(FakeBridge::Calls().size(), size_t(presses));
    // No push button may be default or auto-default, which is why Return in a field presses
    // nothing.
    for (QPushButton *button : form.findChildren<QPushButton *>())
      QVERIFY(!button->isDefault() && !button->autoDefault());
  }

  void theWindowHasThePanelsIcon()
  {
    TForm1 form;
    // The icon is requested at 32×32, giving 1,024 pixels to inspect.
    const QImage icon = form.windowIcon().pixmap(QSize(32, 32)).toImage();
    QVERIFY(!icon.isNull());
    int painted = 0;
    for (int y = 0; y < icon.height(); ++y)
      for (int x = 0; x < icon.width(); ++x)
        painted += qAlpha(icon.pixel(x, y)) > 0;
    // More than 100 of the 1,024 pixels must have nonzero alpha, so an empty or almost blank icon
    // fails.
    QVERIFY(painted > 100);
  }
};

// Creates the application object and runs each private slot as a test, with init before each.
QTEST_MAIN(TstReadableReachable)
#include "tst_readable_reachable.moc"
