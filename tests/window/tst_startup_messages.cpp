// What the panel tells a user when it cannot start: without a display (the built panel as a
// child process, which answers --help and --version all the same), and with a library that cannot
// be bound (in the box and on standard error).
#include "PanelStart.h"
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>

#include <unistd.h>

namespace {

// Keeps what is written to standard error while it lives.
class StandardErrorCapture {
public:
  // Flushes stderr first so text already buffered goes to the real stream. Then it keeps a
  // duplicate of descriptor 2 and points descriptor 2 at the temporary file.
  StandardErrorCapture()
  {
    file_.open();
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    dup2(file_.handle(), STDERR_FILENO);
  }
  ~StandardErrorCapture() { Restore(); }
  // Copies are forbidden: two copies would both restore and close the same saved descriptor.
  StandardErrorCapture(const StandardErrorCapture &) = delete;
  StandardErrorCapture &operator=(const StandardErrorCapture &) = delete;

  // Restores first, which flushes pending stderr into the file. Then it reads from the start
  // whatever position the shared file offset reached.
  QString Text()
  {
    Restore();
    file_.seek(0);
    return QString::fromLocal8Bit(file_.readAll());
  }

private:
  // saved_ is set to -1 after the first restore, so the call from Text and the one from the
  // destructor do not restore twice.
  void Restore()
  {
    if (saved_ < 0)
      return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
  }

  QTemporaryFile file_;
  int saved_ = -1;
};

} // namespace

class TstStartupMessages : public QObject {
  Q_OBJECT

private slots:
  void noDisplaySaysHowToRunThePanel_data()
  {
    QTest::addColumn<QString>("display"); // empty: not set at all
    QTest::newRow("DISPLAY not set") << QString();
    QTest::newRow("no server at DISPLAY") << QStringLiteral(":4711");
  }

  // The panel runs as a child process, so failing to reach a display ends that process and not
  // this test. It must exit normally with status 1 and print the hint on standard error.
  void noDisplaySaysHowToRunThePanel()
  {
    QFETCH(QString, display);
    QProcessEnvironment environment = NoDisplayEnvironment();
    // An empty row leaves DISPLAY unset; otherwise it names a display the child cannot reach.
    if (!display.isEmpty())
      environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess panel;
    panel.setProcessEnvironment(environment);
    panel.start(QStringLiteral(PANEL), {});
    QVERIFY(panel.waitForFinished(60000));
    const QString errors = QString::fromLocal8Bit(panel.readAllStandardError());
    QCOMPARE(panel.exitStatus(), QProcess::NormalExit);
    QCOMPARE(panel.exitCode(), 1);
    QVERIFY2(errors.contains(QStringLiteral("no X display was found")), qPrintable(errors));
    QVERIFY2(errors.contains(QStringLiteral("xvfb-run -a ")), qPrintable(errors));
    QVERIFY2(!errors.contains(QStringLiteral("Reinstalling")), qPrintable(errors));
  }

  // Answered on standard output, where no display can be reached.
  void helpAndVersionNeedNoDisplay_data()
  {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("said");
    QTest::newRow("--help") << QStringLiteral("--help") << QStringLiteral("--run <FILE>");
    QTest::newRow("--version") << QStringLiteral("--version") << QStringLiteral(" 0.");
  }

  // Both options must answer with status 0 on standard output even though no display is reachable.
  void helpAndVersionNeedNoDisplay()
  {
    QFETCH(QString, option);
    QFETCH(QString, said);
    QProcess panel;
    panel.setProcessEnvironment(NoDisplayEnvironment());
    panel.start(QStringLiteral(PANEL), {option});
    QVERIFY(panel.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(panel.readAllStandardOutput());
    QCOMPARE(panel.exitCode(), 0);
    QVERIFY2(output.contains(said), qPrintable(output));
  }

  void unboundLibraryIsExplainedInTheBoxAndOnStandardError_data()
  {
    QTest::addColumn<QString>("library");
    QTest::addColumn<QStringList>("parts");
    // The message must list each place the plain name was looked for, starting with the test
    // program's own folder.
    const QString beside = QCoreApplication::applicationDirPath();
    QTest::newRow("plain name nowhere")
        << QStringLiteral("libnowhere-bridge.so")
        << QStringList{QStringLiteral("\"libnowhere-bridge.so\" could not be loaded: "),
                       beside + QStringLiteral("/libnowhere-bridge.so"),
                       QStringLiteral("/lib/bridge-panel/libnowhere-bridge.so"),
                       QStringLiteral("system loader's path"), QStringLiteral("BRIDGE_LIBRARY")};
    QTest::newRow("absolute path, no file")
        << QStringLiteral("/nonexistent/libbridge.so")
        << QStringList{
               QStringLiteral("\"/nonexistent/libbridge.so\" could not be loaded: no such file"),
               QStringLiteral("BRIDGE_LIBRARY")};
    QTest::newRow("calls what no library provides")
        << QStringLiteral(UNRESOLVED_LIBRARY)
        << QStringList{QStringLiteral("undefined symbol: NoLibraryDefinesThis"),
                       QStringLiteral("BRIDGE_LIBRARY")};
    QTest::newRow("lacks several functions")
        << QStringLiteral(LACKING_LIBRARY)
        << QStringList{QStringLiteral("\"DllInit\""), QStringLiteral("\"GetHardwareVersion\""),
                       QStringLiteral("\"ReadI2cData\"")};
  }

  void unboundLibraryIsExplainedInTheBoxAndOnStandardError()
  {
    QFETCH(QString, library);
    QFETCH(QStringList, parts);
    ShownBox shown;
    AnswerNextBox(shown);
    // Should the panel start after all, it ends here and the status below tells.
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
    guard.start(20000);
    // Created just before StartPanel and read just after, so only what the start writes is
    // captured.
    StandardErrorCapture errors;
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    QCOMPARE(StartPanel(*app, library), 1);
    const QString written = errors.Text();
    QCOMPARE(shown.icon, QMessageBox::Critical);
    // Standard error carries the same text as the box, apart from surrounding whitespace.
    QCOMPARE(written.trimmed(), shown.text);
    for (const QString &part : parts)
      QVERIFY2(shown.text.contains(part), qPrintable(part + QStringLiteral(" in:\n") + shown.text));
    QVERIFY2(!shown.text.contains(QStringLiteral("Unknown error")), qPrintable(shown.text));
  }

  // The built panel's command line, started from a scratch folder that holds a library lacking
  // functions (lib/lacking.so) and the header of a 32-bit one (wide32.so). A library that cannot
  // be bound is told on standard error, then in a box that waits; the test ends the panel there.
  void commandLineNamesTheLibraryOrAnswers_data()
  {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");        // -1: waits in the box
    QTest::addColumn<QStringList>("parts"); // %1: the scratch folder
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << 0
                          << QStringList{QStringLiteral("--library <FILE>")};
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << 0
                             << QStringList{QStringLiteral(" 0.")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("--librari")} << 1
                                    << QStringList{QStringLiteral("Unknown option 'librari'")};
    // The relative path is resolved against the working directory set below, so the message names
    // the scratch folder's lib/lacking.so.
    QTest::newRow("relative path")
        << QStringList{QStringLiteral("--library"), QStringLiteral("lib/../lib/lacking.so")} << -1
        << QStringList{QStringLiteral("\"%1/lib/lacking.so\""), QStringLiteral("\"DllInit\""),
                       QStringLiteral("(--library)")};
    // Qt takes -platform offscreen for itself; the panel must still read --library=wide32.so given
    // in the "=" form.
    QTest::newRow("other width, Qt's own option kept")
        << QStringList{QStringLiteral("-platform"), QStringLiteral("offscreen"),
                       QStringLiteral("--library=wide32.so")}
        << -1
        << QStringList{QStringLiteral("it is a 32-bit library, and this panel is 64-bit"),
                       QStringLiteral("use the i386 build of the panel")};
  }

  void commandLineNamesTheLibraryOrAnswers()
  {
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, parts);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("lib")));
    QVERIFY(QFile::copy(QStringLiteral(LACKING_LIBRARY),
                        dir.filePath(QStringLiteral("lib/lacking.so"))));
    QFile wide(dir.filePath(QStringLiteral("wide32.so")));
    QVERIFY(wide.open(QIODevice::WriteOnly));
    // The literal is split after "\x7f" so the hex escape does not also swallow the letter "E".
    // The explicit length 7 takes exactly those bytes, followed by 64 zero bytes.
    wide.write(QByteArray("\x7f"
                          "ELF\x01\x01\x01",
                          7) +
               QByteArray(64, '\0'));
    wide.close();

    QStringList expected;
    for (const QString &part : parts)
      expected << (part.contains(QStringLiteral("%1")) ? part.arg(dir.path()) : part);
    const auto allIn = [&expected](const QString &output) {
      return std::all_of(expected.begin(), expected.end(),
                         [&output](const QString &part) { return output.contains(part); });
    };

    QProcess panel;
    // Offscreen lets the child create its window without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    panel.setProcessEnvironment(environment);
    panel.setWorkingDirectory(dir.path());
    panel.start(QStringLiteral(PANEL), arguments);
    QString output;
    // For a library that cannot be bound, the panel prints the message and then waits in its box.
    // Standard error is read until every part has appeared or 30 s pass without output. The child
    // must still be running, and is then killed.
    if (status < 0) {
      panel.setReadChannel(QProcess::StandardError);
      while (!allIn(output) && panel.waitForReadyRead(30000))
        output += QString::fromLocal8Bit(panel.readAllStandardError());
      QCOMPARE(panel.state(), QProcess::Running);
      panel.kill();
      panel.waitForFinished();
    } else {
      QVERIFY(panel.waitForFinished(60000));
      QCOMPARE(panel.exitCode(), status);
      // Help and version write to standard output and errors to standard error, so both are
      // searched together.
      output = QString::fromLocal8Bit(panel.readAllStandardOutput() + panel.readAllStandardError());
    }
    QVERIFY2(allIn(output),
             qPrintable(expected.join(QLatin1Char('\n')) + QStringLiteral("\nin:\n") + output));
  }
};

QTEST_MAIN(TstStartupMessages)
#include "tst_startup_messages.moc"
