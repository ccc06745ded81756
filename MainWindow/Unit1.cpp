#include "Unit1.h"

#include "CallLogRows.h"
#include "CallLogWindow.h"
#include "ErrorBox.h"
#include "ui_Unit1.h"

#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyleOption>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

#include <limits>

int32_t USBMessageCount = 0;

namespace {

// Disabled result texts in the toolkit's grey (#BEBEBE) give 1.6:1 on the disabled field
// background (#EFEFEF), the layout platform's #6D6D6D just under 4.5:1; this grey gives 5:1
// and still reads as "not an input".
const QColor ResultText(0x66, 0x66, 0x66);

// For the tab bar: draws the keyboard focus as a dotted rectangle in the text colour inside
// the current tab, where the style draws none or a faint tint.
class VisibleTabFocus : public QProxyStyle {
public:
  void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                   const QWidget *widget) const override
  {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_TabBarTabLabel || !(option->state & State_HasFocus))
      return;
    painter->save();
    painter->setPen(QPen(option->palette.color(QPalette::WindowText), 1, Qt::DotLine));
    painter->drawRect(option->rect.adjusted(3, 3, -4, -4));
    painter->restore();
  }
};

// Moves the sheet's controls into a scroll area that fills the sheet, at the same positions.
// The scroll bars show only when the sheet is smaller than its controls.
void ScrollContents(QWidget *sheet)
{
  const auto parts = sheet->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
  QRect used;
  for (const QWidget *part : parts)
    used |= part->geometry();
  auto *scroller = new QScrollArea(sheet);
  auto *contents = new QWidget(scroller);
  for (QWidget *part : parts)
    part->setParent(contents);
  contents->setMinimumSize(used.right() + 1, used.bottom() + 1);
  scroller->setWidgetResizable(true);
  scroller->setWidget(contents);
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setFocusPolicy(Qt::NoFocus);
  // Drawn as the bare sheet was.
  scroller->viewport()->setAutoFillBackground(false);
  contents->setAutoFillBackground(false);
  auto *fill = new QVBoxLayout(sheet);
  fill->setContentsMargins(QMargins());
  fill->addWidget(scroller);
}

// Enter and Return press the focused button, as Space does, without making any button the
// window's default. Held down, they press it once.
class EnterPresses : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject *object, QEvent *event) override
  {
    if (event->type() != QEvent::KeyPress)
      return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
      return false;
    if (!key->isAutoRepeat())
      static_cast<QPushButton *>(object)->click();
    return true;
  }
};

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
  SetupReadableReachable();

  SetupInitializeTab();
  SetupUsbTab();
  SetupInterruptClockTab();
  SetupGpioConfigTab();
  SetupDacAdcTab();
  SetupInitialPinValuesTab();
  SetupDeviceOperationsTab();
  SetupI2cOperationsTab();
  CallLogWindow::AddOpener(ui->PageControl1);

  auto *enter = new EnterPresses(this);
  for (QPushButton *button : findChildren<QPushButton *>())
    button->installEventFilter(enter);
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

  auto *focus = new VisibleTabFocus;
  focus->setParent(this);
  ui->PageControl1->tabBar()->setStyle(focus);

#ifdef Q_OS_WIN
  // The Windows build has no SVG renderer: the icon its program file carries.
  setWindowIcon(QIcon(QStringLiteral(":/bridge-panel.ico")));
#else
  setWindowIcon(QIcon(QStringLiteral(":/bridge-panel.svg")));
#endif

  // Ctrl+PgDn and Ctrl+PgUp turn the pages from any control, as Ctrl+Tab and Ctrl+Shift+Tab do.
  const auto turnPage = [this](int step) {
    const int count = ui->PageControl1->count();
    ui->PageControl1->setCurrentIndex((ui->PageControl1->currentIndex() + step + count) % count);
  };
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), this), &QShortcut::activated,
          this, [turnPage] { turnPage(1); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), this), &QShortcut::activated, this,
          [turnPage] { turnPage(-1); });

  // The stored tab order, kept across the moves into the scroll areas.
  QList<QWidget *> chain;
  for (QWidget *widget = nextInFocusChain(); widget != this; widget = widget->nextInFocusChain())
    chain << widget;
  for (int index = 0; index < ui->PageControl1->count(); ++index)
    ScrollContents(ui->PageControl1->widget(index));
  for (qsizetype index = 1; index < chain.size(); ++index)
    setTabOrder(chain[index - 1], chain[index]);
  pageMargins = size() - ui->PageControl1->size();
}

QMargins TForm1::Frame() const
{
  // While the frame is being made, a platform may report sides below zero.
  const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
  return {std::max(frame.left(), 0), std::max(frame.top(), 0), std::max(frame.right(), 0),
          std::max(frame.bottom(), 0)};
}

void TForm1::PlaceOnScreen()
{
  // Asked before the window is made, which may put it on the primary screen.
  const QScreen *screen = this->screen();
  if (!screen)
    return;
  // Made first, the window knows the frame that its platform adds, as far as it is known yet.
  create();
  const QRect area = screen->availableGeometry();
  knownFrame = Frame();
  resize(size().boundedTo(area.size().shrunkBy(knownFrame)));
  QRect placed = geometry().marginsAdded(knownFrame);
  placed.moveCenter(area.center());
  move(placed.topLeft());

  if (screenWatch.isEmpty()) {
    // A window manager frames the window after it is shown, and tells only the platform window.
    windowHandle()->installEventFilter(this);
    connect(windowHandle(), &QWindow::screenChanged, this, [this](QScreen *screen) {
      WatchScreen(screen);
      KeepFrameOnScreenSoon();
    });
    WatchScreen(windowHandle()->screen());
  }
}

void TForm1::WatchScreen(QScreen *screen)
{
  for (const QMetaObject::Connection &connection : std::as_const(screenWatch))
    disconnect(connection);
  screenWatch.clear();
  if (!screen)
    return;
  screenWatch << connect(screen, &QScreen::availableGeometryChanged, this,
                         &TForm1::KeepFrameOnScreenSoon)
              << connect(screen, &QScreen::logicalDotsPerInchChanged, this,
                         &TForm1::KeepFrameOnScreenSoon)
              << connect(screen, &QScreen::physicalDotsPerInchChanged, this,
                         &TForm1::KeepFrameOnScreenSoon);
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
  if (watched == windowHandle() &&
      (event->type() == QEvent::Expose || event->type() == QEvent::Move ||
       event->type() == QEvent::Resize) &&
      Frame() != knownFrame)
    KeepFrameOnScreenSoon();
  return QWidget::eventFilter(watched, event);
}

void TForm1::KeepFrameOnScreenSoon()
{
  QTimer::singleShot(0, this, &TForm1::KeepFrameOnScreen);
}

void TForm1::KeepFrameOnScreen()
{
  if (!screen() || !isVisible() || isMaximized() || isFullScreen())
    return;
  const QRect area = screen()->availableGeometry();
  knownFrame = Frame();
  if (area.contains(geometry().marginsAdded(knownFrame)))
    return;
  QRect placed(geometry().topLeft(), size().boundedTo(area.size().shrunkBy(knownFrame)));
  placed = placed.marginsAdded(knownFrame);
  placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() + 1 - placed.width()));
  placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() + 1 - placed.height()));
  // Size and place of the window itself in one request, which a window manager honours
  // whatever gravity it last read.
  setGeometry(placed.marginsRemoved(knownFrame));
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
    LogCallsOf(button);
    RunGuarded(this, [this, handler] { (this->*handler)(); });
    LogAnswerOf(button);
  });
}
