#include "ScreenPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>

ScreenPlacement::ScreenPlacement(QWidget *window) : QObject(window), window(window) {}

QMargins ScreenPlacement::Frame() const
{
  // While the frame is being made, a platform may report sides below zero.
  const QWindow *handle = window->windowHandle();
  const QMargins frame = handle ? handle->frameMargins() : QMargins();
  return {std::max(frame.left(), 0), std::max(frame.top(), 0), std::max(frame.right(), 0),
          std::max(frame.bottom(), 0)};
}

void ScreenPlacement::PlaceOnScreen(const QScreen &screen)
{
  const QRect area = screen.availableGeometry();
  knownFrame = Frame();
  window->resize(window->size().boundedTo(area.size().shrunkBy(knownFrame)));
  QRect placed = window->geometry().marginsAdded(knownFrame);
  placed.moveCenter(area.center());
  window->move(placed.topLeft());

  if (screenWatch.isEmpty()) {
    // A window manager frames the window after it is shown, and tells only the platform window.
    QWindow *handle = window->windowHandle();
    handle->installEventFilter(this);
    connect(handle, &QWindow::screenChanged, this, [this](QScreen *moved) {
      WatchScreen(moved);
      KeepFrameOnScreenSoon();
    });
    WatchScreen(handle->screen());
  }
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
      Frame() != knownFrame)
    KeepFrameOnScreenSoon();
  return QObject::eventFilter(watched, event);
}

void ScreenPlacement::KeepFrameOnScreenSoon()
{
  QTimer::singleShot(0, this, &ScreenPlacement::KeepFrameOnScreen);
}

void ScreenPlacement::KeepFrameOnScreen()
{
  const QScreen *screen = window->screen();
  if (!screen || !window->isVisible() || window->isMaximized() || window->isFullScreen())
    return;
  const QRect area = screen->availableGeometry();
  knownFrame = Frame();
  if (area.contains(window->geometry().marginsAdded(knownFrame)))
    return;
  QRect placed(window->geometry().topLeft(),
               window->size().boundedTo(area.size().shrunkBy(knownFrame)));
  placed = placed.marginsAdded(knownFrame);
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
  // Size and place of the window itself in one request, which a window manager honours
  // whatever gravity it last read.
  window->setGeometry(placed.marginsRemoved(knownFrame));
}
