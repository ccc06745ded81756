// The floor that Qt itself sets: a bare window of the panel's size whose page control holds
// eight empty tabs with the panel's captions.
#pragma once

#include <QTabWidget>
#include <QWidget>

#include <memory>

inline std::unique_ptr<QWidget> BareWindow()
{
  auto window = std::make_unique<QWidget>();
  window->resize(1085, 555);
  auto *tabs = new QTabWidget(window.get());
  tabs->setObjectName(QStringLiteral("PageControl1"));
  tabs->setGeometry(8, 8, 1073, 537);
  for (const char *title : {"Initialize", "USB", "Interrupt pin and GP Clock", "GPIO Config.",
                            "DAC and ADC", "Initial Pin Val.", "Device Oper.", "I2C Operations"})
    tabs->addTab(new QWidget, QString::fromLatin1(title));
  return window;
}
