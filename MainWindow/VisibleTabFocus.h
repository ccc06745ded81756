// For a tab bar: draws the keyboard focus as a dotted rectangle in the text colour inside the
// current tab, where the style draws none or a faint tint.
#pragma once

#include <QProxyStyle>

class VisibleTabFocus : public QProxyStyle {
public:
  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override;
};
