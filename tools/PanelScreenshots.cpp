// Takes a picture of each of the panel's eight tabs on the simulated chip, after the
// tab's reading buttons have been pressed, of a register read and a refused one on the I2C
// tab, and of the call log after that, for the README.
// Usage: panel-screenshots <folder>
#include "Bridge.h"
#include "CallLog.h"
#include "FormAccess.h"
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cstdio>

namespace {

// Fills the green fields of every reading group box with 1 (selector 1 is the chip's current
// settings, pin 1 a GPIO pin) and presses its buttons in order.
void PressReadingButtons(QWidget &page)
{
  for (QGroupBox *box : page.findChildren<QGroupBox *>()) {
    if (box->title() != QStringLiteral("READ / GET"))
      continue;
    for (QLineEdit *edit : box->findChildren<QLineEdit *>())
      if (edit->isEnabled() && IsInputGreen(*edit))
        edit->setText(QStringLiteral("1"));
    for (QPushButton *button : box->findChildren<QPushButton *>())
      button->click();
  }
}

// Writes three bytes to the memory at 0x50, reads them back and scans the bus.
void TransferI2cBytes(QWidget &form)
{
  auto *send = Child<QTableWidget>(form, "StringGrid_Sen_i2c_Data");
  const QStringList bytes = {"0", "17", "34", "51"};
  for (int row = 1; row <= bytes.size(); ++row)
    send->setItem(row, 1, new QTableWidgetItem(bytes[row - 1]));
  SetText(form, "Edit_Wi2c_Addr", "$50");
  SetText(form, "Edit_Tr_Bus_Speed", "100000");
  SetText(form, "Edit_Transm_Length", "4");
  Click(form, "Button_Write_I2C_Data");
  // A one-byte write sets the memory's address pointer back to 0.
  SetText(form, "Edit_Transm_Length", "1");
  Click(form, "Button_Write_I2C_Data");
  SetText(form, "Edit_Transm_Length", "4");
  SetText(form, "Edit_Ri2c_Addr", "$50");
  SetText(form, "Edit_Receive_Length", "3");
  SetText(form, "Edit_Rec_Bus_Speed", "100000");
  Click(form, "Button_Read_I2C_Data");
  ScanBus(form);
}

// The README's register example on the sensor at 0x48: its high limit written, its temperature
// read.
void AccessRegister(QWidget &form)
{
  SetText(form, "Edit_Reg_Slave", "$48");
  SetText(form, "Edit_Reg_Register", "$03");
  SetText(form, "Edit_Reg_Bytes", "$55 $00");
  Click(form, "Button_Write_register");
  SetText(form, "Edit_Reg_Register", "$00");
  SetText(form, "Edit_Reg_Count", "2");
  Click(form, "Button_Read_register");
}

// A slave address above $7F, refused with the range.
void RefuseRegister(QWidget &form)
{
  SetText(form, "Edit_Reg_Slave", "300");
  Click(form, "Button_Read_register");
}

bool Save(QWidget &window, const QString &file)
{
  QApplication::processEvents();
  if (!window.grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

// A few more clicks, so that the log ends with a write, reads, a text and bytes, then the log
// window opened as the user opens it.
QWidget *ShowCallLog(QWidget &form)
{
  SetText(form, "Edit_New_VID", "1209");
  SetText(form, "Edit_New_PID", "0001");
  // The memory's address pointer back to 0, then the bytes written before read again.
  SetText(form, "Edit_Transm_Length", "1");
  for (const char *button :
       {"Button_Set_VID_PID", "Button_Get_VID_PID", "Button_Get_Manuf",
        "Button_Get_Firmvare_Version", "Button_Write_I2C_Data", "Button_Read_I2C_Data"})
    Click(form, button);
  form.findChild<QToolButton *>("Button_Call_Log")->click();
  QApplication::processEvents();
  return FindCallLog();
}

} // namespace

int main(int argc, char *argv[])
{
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: panel-screenshots <folder>\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  const QString failure = BindBridge(ResolveBridgeFile(QStringLiteral("libbridge-sim.so"),
                                                       QCoreApplication::applicationDirPath()));
  if (!failure.isEmpty()) {
    std::fprintf(stderr, "%s\n", qPrintable(failure));
    return 1;
  }
  LogBridgeCalls();

  TForm1 form;
  form.show();
  Click(form, "Button_DLLStart");
  auto *pages = Child<QTabWidget>(form, "PageControl1");
  for (int index = 0; index < pages->count(); ++index) {
    pages->setCurrentIndex(index);
    QWidget &page = *pages->widget(index);
    if (page.objectName() == QStringLiteral("TabSheet9"))
      TransferI2cBytes(form);
    else
      PressReadingButtons(page);
    if (!Save(form,
              folder.filePath(
                  QStringLiteral("tab%1-%2.png").arg(index + 1).arg(page.objectName().toLower()))))
      return 1;
  }
  AccessRegister(form);
  if (!Save(form, folder.filePath(QStringLiteral("i2c-register.png"))))
    return 1;
  RefuseRegister(form);
  if (!Save(form, folder.filePath(QStringLiteral("i2c-register-refused.png"))))
    return 1;
  QWidget *log = ShowCallLog(form);
  if (!log) {
    std::fprintf(stderr, "the call log did not open\n");
    return 1;
  }
  return Save(*log, folder.filePath(QStringLiteral("call-log.png"))) ? 0 : 1;
}
