#include "ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

QRect FrameInside(QRect frame, const QRect &area)
{
  frame.setSize(frame.size().boundedTo(area.size()));
  frame.moveLeft(std::clamp(frame.left(), area.left(), area.right() + 1 - frame.width()));
  frame.moveTop(std::clamp(frame.top(), area.top(), area.bottom() + 1 - frame.height()));
  return frame;
}

ScreenPlacement::ScreenPlacement(QWidget *window) : QObject(window), window(window) {}

QMargins FrameMargins(const QWidget &window)
{
  // While the frame is being made, a platform may report sides below zero.
  const QWindow *handle = window.windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  return {std::max(frame.left(), 0), std::max(frame.top(), 0), std::max(frame.right(), 0),
          std::max(frame.bottom(), 0)};
}

void ScreenPlacement::PlaceOnScreen(const QScreen &screen)
{
  const QRect area = screen.availableGeometry();
  knownFrame = FrameMargins(*window);
  QRect placed = FrameInside(window->geometry().marginsAdded(knownFrame), area);
  placed.moveCenter(area.center());
  window->resize(placed.marginsRemoved(knownFrame).size());
  window->move(placed.topLeft());
  Watch();
}

void ScreenPlacement::PlaceFrame(const QScreen &screen, const QRect &frame,
                                 const QMargins &expected)
{
  knownFrame = FrameMargins(*window);
  const QMargins margins = knownFrame.isNull() ? expected : knownFrame;
  // The window itself placed, not its frame: shown again, it stays where it was, whatever
  // gravity the window manager last read.
  window->setGeometry(FrameInside(frame, screen.availableGeometry()).marginsRemoved(margins));
  Watch();
}

void ScreenPlacement::Watch()
{
  // A window manager frames the window after it is shown, and tells only the platform window.
  QWindow *handle = window->windowHandle();
  if (!handle || handle == watched)
    return;
  watched = handle;
  handle->installEventFilter(this);
  connect(handle, &QWindow::screenChanged, this, [this](QScreen *moved) {
    WatchScreen(moved);
    KeepFrameOnScreenSoon();
  });
  WatchScreen(handle->screen());
}

void ScreenPlacement::WatchScreen(QScreen *screen)
{
  for (const QMetaObject::Connection &connection : std::as_const(screenWatch))
    disconnect(connection);
  screenWatch.clear();
  if (!screen)
    return;
  screenWatch << connect(screen, &QScreen::availableGeometryChanged, this,
                         &ScreenPlacement::KeepFrameOnScreenSoon)
              << connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                         &ScreenPlacement::KeepFrameOnScreenSoon)
              << connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                         &ScreenPlacement::KeepFrameOnScreenSoon);
}

bool ScreenPlacement::eventFilter(QObject *watched, QEvent *event)
{
  if (watched == window->windowHandle() &&
      (event->type() == QEvent::Expose || event->type() == QEvent::Move ||
       event->type() == QEvent::Resize) &&
      FrameMargins(*window) != knownFrame)
    KeepFrameOnScreenSoon();
  return QObject::eventFilter(watched, event);
}

void ScreenPlacement::KeepFrameOnScreenSoon()
{
  QTimer::singleShot(0, this, &ScreenPlacement::KeepFrameOnScreen);
}

void ScreenPlacement::KeepFrameOnScreen()
{
  // Qt may make a hidden dialog's platform window anew when it is shown again.
  Watch();
  const QScreen *screen = window->screen();
  if (!screen || !window->isVisible() || window->isMaximized() || window->isFullScreen())
    return;
  const QRect area = screen->availableGeometry();
  knownFrame = FrameMargins(*window);
  if (area.contains(window->geometry().marginsAdded(knownFrame)))
    return;
  // Size and place of the window itself in one request, which a window manager honours
  // whatever gravity it last read.
  window->setGeometry(
      FrameInside(window->geometry().marginsAdded(knownFrame), area).marginsRemoved(knownFrame));
}
