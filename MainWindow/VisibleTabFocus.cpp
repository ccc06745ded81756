/*
 * Lets the proxied style paint every control first, then adds a dotted focus rectangle over a
 * focused tab's label only.
 */
#include "VisibleTabFocus.h"

#include <QPainter>
#include <QStyleOption>

void VisibleTabFocus::drawControl(ControlElement element, const QStyleOption *option,
                                  QPainter *painter, const QWidget *widget) const
{
  QProxyStyle::drawControl(element, option, painter, widget);
  if (element != CE_TabBarTabLabel || !(option->state & State_HasFocus))
    return;
  // save and restore keep the dotted pen from reaching later drawing.
  painter->save();
  painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
  painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
  painter->restore();
}
