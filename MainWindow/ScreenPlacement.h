// Where the window stands on its screen: in the available area, frame included.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWindow>

class QScreen;
class QWidget;

// The frame shrunk and moved as far as needed to lie in the area.
QRect FrameInside(QRect frame, const QRect &area);

// What the window manager's frame adds on each side of the window; nothing while it has not
// framed it.
QMargins FrameMargins(const QWidget &window);

class ScreenPlacement : public QObject {
  Q_OBJECT

public:
  // Places the window, a child of it.
  explicit ScreenPlacement(QWidget *window);

  // Centres the made window in the screen's available area, shrunk into it where the area
  // cannot hold its size. Once the window manager has framed the window, and again when the
  // screen, its area or its scale changes, the window is shrunk and moved as far as needed to
  // keep the whole frame in the area.
  void PlaceOnScreen(const QScreen &screen);

  // Gives the made window this frame on the screen, brought into the available area, and keeps
  // it there as PlaceOnScreen does. Where the window manager has not framed the window yet, the
  // frame it will add is taken to be the one expected.
  void PlaceFrame(const QScreen &screen, const QRect &frame, const QMargins &expected);

  // Shrinks and moves the window as far as needed to bring its whole frame into the available
  // area of its screen; a frame that already lies there is left alone.
  void KeepFrameOnScreen();

protected:
  // Notes a frame that the window manager added or changed.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Keeps the frame on the screen from now on: watches the platform window, and its screen.
  void Watch();
  // Watches the window's screen for changes of its area and scale.
  void WatchScreen(QScreen *screen);
  // KeepFrameOnScreen once the events in hand are handled.
  void KeepFrameOnScreenSoon();

  QWidget *window;
  // The frame the window had when it was last kept on the screen.
  QMargins knownFrame;
  QPointer<QWindow> watched;
  QList<QMetaObject::Connection> screenWatch;
};
