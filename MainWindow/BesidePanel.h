// Where a window that the panel opens stands: beside the panel where the screen's available
// area holds both side by side, over it otherwise; shown again where the user left it.
#pragma once

#include <QRect>

class QWidget;

// Frames, window manager's frame included.
struct BesidePlaces {
  QRect panel;
  QRect window;
};

// The window, of the size wanted, goes to the side of the panel with more room, as tall as
// the panel, and at least the least width wide: narrowed to the room there, or, where that
// room is narrower than the least width but the area is wide enough, beside the panel moved
// away as far as needed. Where even that is too narrow, the window goes over the panel, towards
// that side. Every frame lies in the area.
BesidePlaces PlaceBeside(const QRect &area, const QRect &panel, const QSize &wanted, int least);

// Shows the window, a top-level window of its own: the first time at its PlaceBeside place on
// the panel's screen (the panel moved where that place asks), afterwards with the place and
// size it last had; its frame kept in the screen's available area. Then raised and active.
void ShowBeside(QWidget &window, QWidget &panel, int least);
