// Helpers for the window tests: find widgets by object name, type, click, read, and
// catch the error box.
#pragma once

#include "ErrorBox.h"
#include "FakeBridge.h"
#include "FormAccess.h"
#include "Unit1.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

// A rectangle as a failed check names it: "x,y widthxheight".
inline QString Describe(const QRect &rect)
{
  return QStringLiteral("%1,%2 %3x%4")
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

// The environment of a child panel that has no display to reach: neither X nor Wayland is set,
// and X is asked for.
inline QProcessEnvironment NoDisplayEnvironment()
{
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  return environment;
}

// Field name and text, in the order they are typed or checked.
using Fields = QList<std::pair<QString, QString>>;

inline void SetTexts(TForm1 &form, const Fields &inputs)
{
  for (const auto &[edit, text] : inputs)
    SetText(form, qPrintable(edit), text);
}

inline void CompareAll(TForm1 &form, const Fields &expected)
{
  for (const auto &[edit, text] : expected)
    QVERIFY2(Text(form, qPrintable(edit)) == text,
             qPrintable(edit + ": '" + Text(form, qPrintable(edit)) + "' not '" + text + "'"));
}

// The arguments of the one call of a bridge function; empty unless it was called once.
inline QList<qint64> ArgsOf(const std::string &function)
{
  const auto calls = FakeBridge::CallsOf(function);
  if (calls.size() != 1)
    return {};
  return QList<qint64>(calls[0].args.begin(), calls[0].args.end());
}

// Replaces the error box for its lifetime and keeps what it would have shown.
class ErrorBoxCatcher {
public:
  ErrorBoxCatcher()
  {
    SetErrorBoxHook([this](const QString &title, const QString &text) {
      titles.push_back(title);
      texts.push_back(text);
    });
  }
  ~ErrorBoxCatcher() { SetErrorBoxHook({}); }
  ErrorBoxCatcher(const ErrorBoxCatcher &) = delete;
  ErrorBoxCatcher &operator=(const ErrorBoxCatcher &) = delete;

  std::vector<QString> titles;
  std::vector<QString> texts;
};

// Binds the window to the virtual chip in place of the fake. The chip keeps its state for the
// life of the test executable, so an end-to-end test sets what it reads back.
inline void BindVirtualChip()
{
  const QString failure = BindBridge(QStringLiteral(SIM_LIBRARY));
  if (!failure.isEmpty())
    qFatal("%s", qPrintable(failure));
}

// ... and starts it, as DLLStart would.
inline void StartVirtualChip()
{
  BindVirtualChip();
  Bridge.DllInit();
}

// One step of an end-to-end test: types the inputs, clicks the button, and the fields show
// what is expected.
inline void ExpectClickShows(TForm1 &form, const char *button, const Fields &inputs,
                             const Fields &shown)
{
  SetTexts(form, inputs);
  Click(form, button);
  CompareAll(form, shown);
}

// The checks every tab shares are tables: the _data slot calls the ...Columns() function and
// adds rows, the test slot calls the Expect...() function, which fetches the row.

// startState: one row per control of the tab's sheet: its name, its caption or text, and
// whether it is a green input. The sheet's own row holds the tab's caption.
inline void StartStateColumns()
{
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("input");
}

inline void AddStartStateRows(const Fields &controls, bool input)
{
  for (const auto &[name, text] : controls)
    QTest::newRow(qPrintable(name)) << name << text << input;
}

inline void ExpectStartState(const char *sheet)
{
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(bool, input);
  TForm1 form;
  QWidget *widget = Child(form, qPrintable(name));
  if (name == QLatin1String(sheet)) {
    auto *pages = Child<QTabWidget>(form, "PageControl1");
    QCOMPARE(pages->tabText(pages->indexOf(widget)), text);
    return;
  }
  QVERIFY(Child(form, sheet)->isAncestorOf(widget));
  if (auto *box = qobject_cast<QGroupBox *>(widget)) {
    QCOMPARE(box->title(), text);
  } else if (auto *edit = qobject_cast<QLineEdit *>(widget)) {
    QCOMPARE(edit->text(), text);
    QCOMPARE(edit->isEnabled(), input);
    QCOMPARE(IsInputGreen(*edit), input);
    // No placeholder of an input passes the check, so an untouched field gives "NoHEX".
    if (input)
      QVERIFY2(!Is_Hex_Input(text), qPrintable(text));
  } else if (auto *button = qobject_cast<QPushButton *>(widget)) {
    QCOMPARE(button->text(), text);
    QVERIFY(button->isEnabled());
  } else {
    QCOMPARE(qobject_cast<QLabel *>(widget)->text(), text);
    if (text == QStringLiteral("Eingaben (grüne Felder)"))
      QCOMPARE(widget->palette().color(QPalette::WindowText), QColor(0, 128, 0));
  }
  QVERIFY(FakeBridge::Calls().empty());
}

// placeholdersGiveNoHex: a button clicked with the placeholders still in its fields, and
// what its result fields show then; nothing reaches the library.
inline void PlaceholderColumns()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<Fields>("expected");
}

inline void ExpectPlaceholdersGiveNoHex()
{
  QFETCH(QString, button);
  QFETCH(Fields, expected);
  TForm1 form;
  Click(form, qPrintable(button));
  CompareAll(form, expected);
  QVERIFY(FakeBridge::Calls().empty());
}

// answerLandsInItsFields: the typed inputs, the one bridge function the button calls, its
// answer and the arguments it must get, and the texts the result fields show.
inline void AnswerColumns()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<Fields>("inputs");
  QTest::addColumn<QString>("function");
  QTest::addColumn<int>("answer");
  QTest::addColumn<QList<qint64>>("args");
  QTest::addColumn<Fields>("expected");
}

inline void ExpectAnswerLandsInItsFields()
{
  QFETCH(QString, button);
  QFETCH(Fields, inputs);
  QFETCH(QString, function);
  QFETCH(int, answer);
  QFETCH(QList<qint64>, args);
  QFETCH(Fields, expected);
  TForm1 form;
  SetTexts(form, inputs);
  FakeBridge::Answers(function.toStdString(), answer);
  Click(form, qPrintable(button));
  QCOMPARE(FakeBridge::Calls().size(), size_t(1));
  QCOMPARE(ArgsOf(function.toStdString()), args);
  CompareAll(form, expected);
  CompareAll(form, inputs);
}

// Types the inputs and clicks the button: the error box names the quoted text, the result
// fields keep their texts and the library is not called.
inline void ExpectConversionErrorKeepsFields(const QString &button, const Fields &inputs,
                                             const QString &message, const QStringList &results)
{
  TForm1 form;
  for (const QString &result : results)
    SetText(form, qPrintable(result), QLatin1String(Untouched));
  SetTexts(form, inputs);
  ErrorBoxCatcher box;
  Click(form, qPrintable(button));
  QCOMPARE(box.texts.size(), size_t(1));
  QCOMPARE(box.texts[0], message + QStringLiteral(" ist kein gültiger Integerwert."));
  for (const QString &result : results)
    QCOMPARE(Text(form, qPrintable(result)), QLatin1String(Untouched));
  QVERIFY(FakeBridge::Calls().empty());
}

// Reads the next modal message box once it is up, then presses its OK button.
struct ShownBox {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  int buttons = 0;
};

inline void AnswerNextBox(ShownBox &shown)
{
  QTimer::singleShot(0, [&shown] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box) {
      AnswerNextBox(shown);
      return;
    }
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.icon = box->icon();
    shown.buttons = box->buttons().size();
    box->button(QMessageBox::Ok)->click();
  });
}

// conversionErrorKeepsFields: the typed inputs, the quoted text the box names and the result
// fields that must keep their texts.
inline void ConversionErrorColumns()
{
  QTest::addColumn<QString>("button");
  QTest::addColumn<Fields>("inputs");
  QTest::addColumn<QString>("message");
  QTest::addColumn<QStringList>("results");
}

inline void ExpectConversionErrorKeepsFields()
{
  QFETCH(QString, button);
  QFETCH(Fields, inputs);
  QFETCH(QString, message);
  QFETCH(QStringList, results);
  ExpectConversionErrorKeepsFields(button, inputs, message, results);
}
