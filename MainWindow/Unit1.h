// The main window: eight tabs of buttons, green input fields and result fields.
// Handlers are glue: read the row's fields, call one layer routine, write the answers.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class QPushButton;

namespace Ui {
class TForm1;
}

// Device-change messages counted so far, 1 to 9 once the first has arrived.
extern int32_t USBMessageCount;

// The device-change wParam that means "the device tree has changed".
constexpr quintptr DBT_DEVNODES_CHANGED = 7;

class TForm1 : public QWidget {
  Q_OBJECT

public:
  explicit TForm1(QWidget *parent = nullptr);
  ~TForm1() override;

public slots:
  // A device-change notification; shows the advanced count only for DBT_DEVNODES_CHANGED.
  void WMDeviceChange(quintptr wParam);

  // Initialize tab
  void Button_DLLStartClick();

  // USB tab

  // Interrupt pin and GP Clock tab

  // GPIO Config. tab

  // DAC and ADC tab

  // Initial Pin Val. tab

  // Device Oper. tab

  // I2C Operations tab
  // Numbers the send grid's rows each time the tab is shown; typed data stay.
  void TabSheet9Show();
  void Button_Read_I2C_DataClick();
  void Button_Write_I2C_DataClick();
  void Button_Stop_I2C_DataTransferClick();

private:
  // Connects a button's click to its handler through the guard of RunGuarded.
  void OnClick(QPushButton *button, void (TForm1::*handler)());

  // Each tab connects its own handlers, in the tab's source.
  void SetupInitializeTab();
  void SetupUsbTab();
  void SetupInterruptClockTab();
  void SetupGpioConfigTab();
  void SetupDacAdcTab();
  void SetupInitialPinValuesTab();
  void SetupDeviceOperationsTab();
  void SetupI2cOperationsTab();

  std::unique_ptr<Ui::TForm1> ui;
};
