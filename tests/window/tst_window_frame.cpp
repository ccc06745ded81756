// The window in a real X server with a window manager: the test starts its own Xvfb with one
// screen of the size given as its first argument, and openbox on it. Once openbox has framed
// the window, the whole frame, title bar included, lies on the screen, at the scale the
// environment sets (QT_SCALE_FACTOR). The frame is read from the X server, not from Qt.
// The call log's window, opened from the panel, lies on the screen too, and is shown again where
// it was. Usage: tst_window_frame WIDTHxHEIGHT [Qt Test arguments]; exits 77 (skipped) where
// Xvfb or openbox is not installed. With WINDOW_FRAME_PICTURE or LOG_WINDOW_PICTURE set, saves a
// picture of the screen with the panel or with the panel and the log there.
#include "FakeBridge.h"
#include "WindowTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int Skipped = 77;
constexpr int WaitMs = 15000;

struct XConnection {
  xcb_connection_t *connection = nullptr;
  xcb_window_t root = 0;
  QRect screen;
  explicit XConnection(const QByteArray &display)
  {
    connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection))
      return;
    const xcb_screen_t *first = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    root = first->root;
    screen = QRect(0, 0, first->width_in_pixels, first->height_in_pixels);
  }
  ~XConnection() { xcb_disconnect(connection); }
  XConnection(const XConnection &) = delete;
  XConnection &operator=(const XConnection &) = delete;

  bool Ok() const { return !xcb_connection_has_error(connection); }

  // True once a window manager announces itself on the root window.
  bool ManagerRuns() const
  {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof name - 1, name),
                              nullptr),
        &free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
      return false;
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
            nullptr),
        &free);
    return property && xcb_get_property_value_length(property.get()) == 4;
  }

  // The top-level window that holds the window: the manager's frame, or the window itself
  // while it is not framed.
  xcb_window_t Outermost(xcb_window_t window) const
  {
    for (;;) {
      std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
          xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &free);
      if (!tree || tree->parent == root || tree->parent == XCB_WINDOW_NONE)
        return window;
      window = tree->parent;
    }
  }

  // A window's rectangle on the screen, its border included.
  QRect Geometry(xcb_window_t window) const
  {
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr), &free);
    std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
        xcb_translate_coordinates_reply(
            connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr),
        &free);
    if (!geometry || !origin)
      return {};
    const int border = geometry->border_width;
    return {origin->dst_x - border, origin->dst_y - border, geometry->width + 2 * border,
            geometry->height + 2 * border};
  }
};

QByteArray TestDisplay;

// The panel placed and shown, once openbox has framed it.
void ShowFramed(TForm1 &form, const XConnection &x)
{
  QVERIFY(x.Ok());
  form.PlaceOnScreen();
  form.show();
  // Generous waits: the machine may be busy, and Xvfb and openbox share it.
  QVERIFY(QTest::qWaitForWindowExposed(&form, WaitMs));
  const xcb_window_t client = form.winId();
  QTRY_VERIFY2_WITH_TIMEOUT(x.Outermost(client) != client, "openbox has not framed the window",
                            WaitMs);
}

} // namespace

class TstWindowFrame : public QObject {
  Q_OBJECT

private slots:
  void init() { FakeBridge::Install(); }

  void theFramedWindowLiesOnTheScreen()
  {
    TForm1 form;
    XConnection x(TestDisplay);
    ShowFramed(form, x);
    if (QTest::currentTestFailed())
      return;
    const xcb_window_t client = form.winId();
    const QRect screen = x.screen;
    QTRY_VERIFY2_WITH_TIMEOUT(screen.contains(x.Geometry(x.Outermost(client))),
                              qPrintable("frame " + Describe(x.Geometry(x.Outermost(client))) +
                                         " client " + Describe(x.Geometry(client)) + " screen " +
                                         Describe(screen)),
                              WaitMs);
    // The title bar is the frame's part above the window, and it can be reached.
    const QRect frame = x.Geometry(x.Outermost(client));
    QVERIFY2(x.Geometry(client).top() - frame.top() >= 10,
             qPrintable("frame " + Describe(frame) + " client " + Describe(x.Geometry(client))));
    // Settled: nothing moves it out again.
    QTest::qWait(300);
    QVERIFY2(screen.contains(x.Geometry(x.Outermost(client))),
             qPrintable(Describe(x.Geometry(x.Outermost(client)))));
    // For the README: the whole screen, frame and all.
    const QString picture = qEnvironmentVariable("WINDOW_FRAME_PICTURE");
    if (!picture.isEmpty())
      QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(picture));
  }

  // The call log opened from the panel: its whole frame on the screen, beside the panel where
  // the screen holds both; closed and opened again, it stands where it stood.
  void theLogWindowLiesOnTheScreenAndStays()
  {
    TForm1 form;
    XConnection x(TestDisplay);
    ShowFramed(form, x);
    if (QTest::currentTestFailed())
      return;
    const xcb_window_t panel = form.winId();
    auto *opener = Child<QToolButton>(form, "Button_Call_Log");
    opener->click();
    QWidget *log = FindCallLog();
    QVERIFY(QTest::qWaitForWindowExposed(log, WaitMs));
    // Qt may give the window a platform window of its own each time it is shown.
    const auto frame = [&x, log] { return x.Geometry(x.Outermost(log->winId())); };
    const auto framed = [&x, log] { return x.Outermost(log->winId()) != log->winId(); };
    QTRY_VERIFY_WITH_TIMEOUT(framed(), WaitMs);
    QTRY_VERIFY2_WITH_TIMEOUT(x.screen.contains(frame()), qPrintable(Describe(frame())), WaitMs);
    QTest::qWait(300);
    const QRect placed = frame();
    const QRect panelFrame = x.Geometry(x.Outermost(panel));
    QVERIFY2(x.screen.contains(placed) && x.screen.contains(panelFrame),
             qPrintable(Describe(placed) + " beside " + Describe(panelFrame)));
    // Room for both: the panel and the least width the log takes beside it.
    const bool both = panelFrame.width() + 640 * log->devicePixelRatio() <= x.screen.width();
    QVERIFY2(placed.intersects(panelFrame) != both,
             qPrintable(Describe(placed) + " beside " + Describe(panelFrame)));
    const QString picture = qEnvironmentVariable("LOG_WINDOW_PICTURE");
    if (!picture.isEmpty())
      QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(picture));

    for (int again = 0; again < 3; ++again) {
      QTest::keyClick(log, Qt::Key_Escape);
      QTRY_VERIFY(!log->isVisible());
      QTest::qWait(300);
      opener->click();
      QVERIFY(QTest::qWaitForWindowExposed(log, WaitMs));
      QTRY_VERIFY_WITH_TIMEOUT(framed(), WaitMs);
      QTest::qWait(300);
      QCOMPARE(Describe(frame()), Describe(placed));
    }
  }
};

int main(int argc, char *argv[])
{
  if (argc < 2 || !QByteArray(argv[1]).contains('x')) {
    std::fprintf(stderr, "usage: %s WIDTHxHEIGHT [Qt Test arguments]\n", argv[0]);
    return 2;
  }
  const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
  const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
  if (xvfb.isEmpty() || openbox.isEmpty()) {
    std::printf("SKIP: this test needs Xvfb and openbox (scripts/setup.sh installs them)\n");
    return Skipped;
  }

  // Xvfb picks a free display and writes its number to standard output.
  QProcess server;
  server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                      QStringLiteral("0"), QString::fromLatin1(argv[1]) + QStringLiteral("x24"),
                      QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!server.waitForReadyRead(10000)) {
    std::fprintf(stderr, "Xvfb did not start: %s\n", server.readAllStandardError().constData());
    return 1;
  }
  TestDisplay = ":" + server.readLine().trimmed();

  // openbox with its own configuration and cache folders, never the user's.
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(TestDisplay));
  environment.insert(QStringLiteral("HOME"), home.path());
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
  environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
  // openbox runs its start-up command once it manages the screen: that is the sign to go on.
  const QString ready = home.filePath(QStringLiteral("ready"));
  QProcess manager;
  manager.setProcessEnvironment(environment);
  manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  manager.start(openbox, {QStringLiteral("--sm-disable"), QStringLiteral("--startup"),
                          QStringLiteral("touch ") + ready});
  bool managed = false;
  for (int tries = 0; tries < 400 && !managed; ++tries) {
    managed = QFile::exists(ready) && XConnection(TestDisplay).ManagerRuns();
    if (!managed)
      QThread::msleep(50);
  }
  int status = 1;
  if (!managed) {
    std::fprintf(stderr, "openbox did not start on %s\n", TestDisplay.constData());
  } else {
    qputenv("DISPLAY", TestDisplay);
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TstWindowFrame test;
    QStringList arguments = app.arguments();
    arguments.removeAt(1);
    status = QTest::qExec(&test, arguments);
  }
  manager.terminate();
  manager.waitForFinished(5000);
  server.terminate();
  server.waitForFinished(5000);
  return status;
}

#include "tst_window_frame.moc"
