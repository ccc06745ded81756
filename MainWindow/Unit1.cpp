#include "Unit1.h"

#include "ErrorBox.h"
#include "ui_Unit1.h"

#include <QFont>
#include <QPushButton>

int32_t USBMessageCount = 0;

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
  // The layout's face is not on Linux; a sans face of similar widths stands in.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont windowFont(QStringLiteral("MS Sans Serif"));
  windowFont.setPixelSize(11);
  windowFont.setBold(true);
  setFont(windowFont);

  ui->setupUi(this);

  SetupInitializeTab();
  SetupUsbTab();
  SetupInterruptClockTab();
  SetupGpioConfigTab();
  SetupDacAdcTab();
  SetupInitialPinValuesTab();
  SetupDeviceOperationsTab();
  SetupI2cOperationsTab();
}

TForm1::~TForm1() = default;

void TForm1::ConnectGuarded(QPushButton *button, void (TForm1::*handler)())
{
  connect(button, &QPushButton::clicked, this,
          [this, handler] { RunGuarded(this, [this, handler] { (this->*handler)(); }); });
}
