#include "Unit1.h"

#include "Buttons.h"
#include "CallLogRows.h"
#include "CallLogWindow.h"
#include "ErrorBox.h"
#include "FormButtons.h"
#include "Presses.h"
#include "Reachability.h"
#include "ScreenPlacement.h"
#include "ui_Unit1.h"

#include <QFont>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QThread>

#include <limits>

int32_t USBMessageCount = 0;

namespace {

// Disabled result texts in the toolkit's grey (#BEBEBE) give 1.6:1 on the disabled field
// background (#EFEFEF), the layout platform's #6D6D6D just under 4.5:1; this grey gives 5:1
// and still reads as "not an input".
const QColor ResultText(0x66, 0x66, 0x66);

} // namespace

TForm1::TForm1(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>())
{
  // The layout's face is not on Linux; a sans face of similar widths stands in.
  QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
  QFont windowFont(QStringLiteral("MS Sans Serif"));
  windowFont.setPixelSize(11);
  windowFont.setBold(true);
  setFont(windowFont);

  ui->setupUi(this);
  // Before anything changes a text: the inputs' initial texts name them in a sequence.
  buttons = std::make_unique<FormButtons>(*this);
  SetupReadableReachable();

  for (const FormButton &described : buttons->All())
    ConnectGuarded(described.button, described.row->handler);
  SetupInitializeTab();
  SetupI2cOperationsTab();
  CallLogWindow::AddOpener(ui->PageControl1);

  EnterPressesButtons(this);
}

TForm1::~TForm1()
{
  // The scan's thread reaches the window; it ends after the probe in hand.
  if (busScan) {
    busScan->requestInterruption();
    busScan->wait();
    delete busScan;
  }
}

void TForm1::SetupReadableReachable()
{
  QPalette colours = palette();
  colours.setColor(QPalette::Disabled, QPalette::Text, ResultText);
  setPalette(colours);

  // No control is limited in length; the toolkit's default would cut at 32,767 characters.
  for (QLineEdit *edit : findChildren<QLineEdit *>())
    edit->setMaxLength(std::numeric_limits<int>::max());

#ifdef Q_OS_WIN
  // The Windows build has no SVG renderer: the icon its program file carries.
  setWindowIcon(QIcon(QStringLiteral(":/bridge-panel.ico")));
#else
  setWindowIcon(QIcon(QStringLiteral(":/bridge-panel.svg")));
#endif

  MakePagesReachable(this, ui->PageControl1);
  pageMargins = size() - ui->PageControl1->size();
}

void TForm1::PlaceOnScreen()
{
  // Asked before the window is made, which may put it on the primary screen.
  const QScreen *screen = this->screen();
  if (!screen)
    return;
  // Made first, the window knows the frame that its platform adds, as far as it is known yet.
  create();
  if (!placement)
    placement = new ScreenPlacement(this);
  placement->PlaceOnScreen(*screen);
}

void TForm1::resizeEvent(QResizeEvent *event)
{
  ui->PageControl1->resize(event->size() - pageMargins);
  QWidget::resizeEvent(event);
}

void TForm1::ConnectGuarded(QPushButton *button, void (TForm1::*handler)())
{
  // While a scan runs, its own button alone reaches a handler: it stops the scan.
  connect(button, &QPushButton::clicked, this, [this, button, handler] {
    if (busScan && handler != &TForm1::Button_Scan_I2C_BusClick)
      return;
    // Pressed while its scan runs, the scan's button stops it: that is no press of its own.
    const bool press = !busScan;
    const FormButton *described = buttons->Find(button);
    LogCallsOf(button);
    if (press)
      RecordPress(described);
    const bool completed = RunGuarded(this, [this, handler] { (this->*handler)(); });
    LogAnswerOf(button);
    if (press && described)
      RecordAnswer(*described, !completed);
  });
}

const FormButton &TForm1::Described(const QPushButton *button) const
{
  return *buttons->Find(button);
}
