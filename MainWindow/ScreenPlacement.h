// Where the window stands on its screen: in the available area, frame included.
#pragma once

#include <QList>
#include <QMargins>
#include <QObject>

class QScreen;
class QWidget;

class ScreenPlacement : public QObject {
public:
  // Places the window, a child of it.
  explicit ScreenPlacement(QWidget *window);

  // Centres the made window in the screen's available area, shrunk into it where the area
  // cannot hold its size. Once the window manager has framed the window, and again when the
  // screen, its area or its scale changes, the window is shrunk and moved as far as needed to
  // keep the whole frame in the area.
  void PlaceOnScreen(const QScreen &screen);

protected:
  // Notes a frame that the window manager added or changed.
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Shrinks and moves the window as far as needed to bring its whole frame into the available
  // area of its screen; a frame that already lies there is left alone.
  void KeepFrameOnScreen();
  // Watches the window's screen for changes of its area and scale.
  void WatchScreen(QScreen *screen);
  // KeepFrameOnScreen once the events in hand are handled.
  void KeepFrameOnScreenSoon();
  // What the window manager's frame adds on each side; nothing while it has not framed it.
  QMargins Frame() const;

  QWidget *window;
  // The frame the window had when it was last kept on the screen.
  QMargins knownFrame;
  QList<QMetaObject::Connection> screenWatch;
};
