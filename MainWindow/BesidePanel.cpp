/*
 * Works out and applies the first place of a window the panel opens. PlaceBeside is geometry
 * alone, on frames that include the window manager's margins. ShowBeside adds the panel's margins
 * to get those frames, moves the panel if the place asks, and hands the window's frame to a
 * ScreenPlacement child. That child also marks the window as placed, so later shows skip the
 * placement and keep where the user left it.
 */
#include "BesidePanel.h"

#include "ScreenPlacement.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

BesidePlaces PlaceBeside(const QRect &area, const QRect &panel, const QSize &wanted, int least)
{
  BesidePlaces places{panel, {}};
  const int right = area.right() - panel.right(), left = panel.left() - area.left();
  const bool toRight = right >= left;
  const int room = std::max(left, right), free = area.width() - panel.width();
  int width = wanted.width(), height = wanted.height();
  // With area.right() 1919 and panel.right() 1099, the room on the right is 820. A least width of
  // 900 does not fit there, but a free width of 920 does: a 900-wide window moves the panel 80 to
  // the left.
  if (room >= least || free >= least) {
    width = std::min(width, room >= least ? room : free);
    height = std::max(height, panel.height());
    const int shift = std::max(width - room, 0);
    places.panel.translate(toRight ? -shift : shift, 0);
  }
  const QRect &beside = places.panel;
  places.window = FrameInside(
      QRect(toRight ? beside.right() + 1 : beside.left() - width, beside.top(), width, height),
      area);
  return places;
}

void ShowBeside(QWidget &window, QWidget &panel, int least)
{
  auto *placement = window.findChild<ScreenPlacement *>(QString(), Qt::FindDirectChildrenOnly);
  if (!placement) {
    QScreen *screen = panel.screen();
    window.setScreen(screen);
    // Made, so that its platform window can be watched.
    window.winId();
    placement = new ScreenPlacement(&window);
    const QMargins frame = FrameMargins(panel);
    const QRect panelFrame = panel.geometry().marginsAdded(frame);
    const BesidePlaces places =
        PlaceBeside(screen->availableGeometry(), panelFrame, window.size().grownBy(frame), least);
    if (places.panel != panelFrame)
      panel.setGeometry(places.panel.marginsRemoved(frame));
    placement->PlaceFrame(*screen, places.window, frame);
  }
  window.show();
  // The screen's area may have changed while it was hidden.
  placement->KeepFrameOnScreen();
  window.raise();
  window.activateWindow();
}
