// The main window: eight tabs of buttons, green input fields and result fields.
// Handlers are glue: read the row's fields, call one layer routine, write the answers, each
// field found through the buttons' description (Buttons.h).
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>

class AdapterBox;
struct FormButton;
class FormButtons;
class QPushButton;
class QShortcut;
class QThread;
class ScreenPlacement;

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

  // Centres the window in its screen's available area. Where the area cannot hold the stored
  // size, the window is shrunk into it and the tab sheets' contents scroll. Once the window
  // manager has framed the window, and again when the screen, its area or its scale changes,
  // the window is shrunk and moved as far as needed to keep the whole frame in the area.
  void PlaceOnScreen();

  // Shows on the Initialize tab the file of a library named at start, in place of the one the
  // panel was built with.
  void ShowChosenLibrary(const QString &file);

  // The buttons' description on this form (Buttons.h, FormButtons.h).
  const FormButtons &Buttons() const { return *buttons; }
  // True while a bus scan runs: its answer is shown once it has ended.
  bool ScanRunning() const { return busScan != nullptr; }

public slots:
  // A device-change notification; shows the advanced count only for DBT_DEVNODES_CHANGED.
  void WMDeviceChange(quintptr wParam);

  // Initialize tab
  void Button_DLLStartClick();

  // USB tab
  void Button_Get_VID_PIDClick();
  void Button_Set_VID_PIDClick();
  void Button_Get_Power_SourceClick();
  void Button_Set_Power_SourceClick();
  void Button_Get_Rem_Wakeup_EnableClick();
  void Button_Set_Rem_Wakeup_EnableClick();
  void Button_Get_Current_RequirementClick();
  void Button_Set_Current_RequirementClick();
  void Button_Get_ManufClick();
  void Button_Get_DescriptorClick();
  void Button_Get_Ser_NumberClick();
  void Button_Get_Fac_Ser_NumberClick();
  void Button_Get_Ser_Num_En_EnableClick();
  void Button_Set_Ser_Num_En_EnableClick();
  void Button_Get_Firmvare_VersionClick();
  void Button_Get_Hardvare_VersionClick();
  void Button_Get_Con_StatusClick();
  void Button_Get_Device_CountClick();

  // Interrupt pin and GP Clock tab
  void Button_Get_Int_Pin_ModeClick();
  void Button_Get_Clock_Pin_Div_ValClick();
  void Button_Get_Clock_Pin_Duty_CycleClick();
  void Button_Set_Int_Pin_ModeClick();
  void Button_Set_Clock_Pin_ConfigClick();

  // GPIO Config. tab
  void Button_Get_GP_Pin_ConfigurationClick();
  void Button_Set_GP_Pin_ConfigurationClick();
  void Button_Get_GP_Pin_DirClick();
  void Button_Set_GP_Pin_DirClick();

  // DAC and ADC tab
  void Button_Get_DAC_VrefClick();
  void Button_Get_Dac_ValueClick();
  void Button_Get_ADC_RefClick();
  void Button_Set_DAC_VrefClick();
  void Button_Set_Dac_ValueClick();
  void Button_Set_ADC_RefClick();

  // Initial Pin Val. tab
  void Button_Get_In_Pin_Val_LEDUartTxClick();
  void Button_Get_In_Pin_Val_LEDUartRxClick();
  void Button_Get_In_Pin_Val_LEDI2CClick();
  void Button_Get_In_Pin_Val_SspndClick();
  void Button_Get_In_Pin_Val_USBcfgClick();
  void Button_Set_In_Pin_Val_LEDUartTxClick();
  void Button_Set_In_Pin_Val_LEDUartRxClick();
  void Button_Set_In_Pin_Val_LEDI2CClick();
  void Button_Set_In_Pin_Val_SspndClick();
  void Button_Set_In_Pin_Val_USBcfgClick();

  // Device Oper. tab
  void Button_Reset_DeviceClick();
  void Button_Get_ADC_DataClick();
  void Button_Clear_Int_Pin_StateClick();
  void Button_Read_GPIO_PinValueClick();
  void Button_Write_GPIO_PinValueClick();

  // I2C Operations tab
  // Numbers the send grid's rows each time the tab is shown; typed data stay.
  void TabSheet9Show();
  void Button_Read_I2C_DataClick();
  void Button_Write_I2C_DataClick();
  void Button_Stop_I2C_DataTransferClick();
  // Probes 0x08 to 0x77 at the read row's speed (100000 while that field is untouched or
  // empty) on a thread of its own, showing the address it probes and each answer in the map as
  // it comes, then what answered as a list. Pressed again while the scan runs, or Escape, stops
  // it.
  void Button_Scan_I2C_BusClick();
  // Register access beside the bus map, at the read row's speed as the scan takes it: the
  // bytes read replace the receive grid's rows (none after a failure).
  void Button_Read_registerClick();
  void Button_Write_registerClick();

protected:
  // The page control keeps its stored margins to the window's edges.
  void resizeEvent(QResizeEvent *event) override;

private:
  // Result texts that can be read, texts of any length, the panel's icon, and every control
  // reached from the keyboard (Reachability.h).
  void SetupReadableReachable();

  // Connects a button's click to its handler through the guard of RunGuarded.
  void ConnectGuarded(QPushButton *button, void (TForm1::*handler)());
  // The described button, for its handler.
  const FormButton &Described(const QPushButton *button) const;

  // Set-up beyond the buttons' connections, in the tab's source.
  void SetupInitializeTab();
  // Only on a library that reports what its start found: why it failed, what to do, and a
  // choice among the adapters found.
  void SetupAdapterBox();
  void Button_Use_AdapterClick();
  void Button_Save_AdapterClick();
  void SetupI2cOperationsTab();

  // The scan's thread runs the probes; the window's thread shows their progress and, once
  // the thread has finished, the answers.
  void StartBusScan(int32_t speed);
  void EndBusScan();

  std::unique_ptr<Ui::TForm1> ui;
  std::unique_ptr<FormButtons> buttons;
  ScreenPlacement *placement = nullptr;
  // Window size minus page control size, as stored in the layout.
  QSize pageMargins;
  AdapterBox *adapterBox = nullptr;
  // While a bus scan runs: its thread, the buttons it keeps disabled, and Escape that stops
  // it. No other handler runs meanwhile, so the library is never called twice at once.
  QThread *busScan = nullptr;
  QList<QPushButton *> blockedByScan;
  QShortcut *escapeStopsScan = nullptr;
};
