#include "Reachability.h"

#include "EnterPresses.h"
#include "VisibleTabFocus.h"

#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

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

} // namespace

void MakePagesReachable(QWidget *window, QTabWidget *pages)
{
  auto *focus = new VisibleTabFocus;
  focus->setParent(window);
  pages->tabBar()->setStyle(focus);

  // Ctrl+PgDn and Ctrl+PgUp turn the pages from any control, as Ctrl+Tab and Ctrl+Shift+Tab do.
  const auto turnPage = [pages](int step) {
    const int count = pages->count();
    pages->setCurrentIndex((pages->currentIndex() + step + count) % count);
  };
  QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown), window),
                   &QShortcut::activated, window, [turnPage] { turnPage(1); });
  QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp), window),
                   &QShortcut::activated, window, [turnPage] { turnPage(-1); });

  // The stored tab order, kept across the moves into the scroll areas.
  QList<QWidget *> chain;
  for (QWidget *widget = window->nextInFocusChain(); widget != window;
       widget = widget->nextInFocusChain())
    chain << widget;
  for (int index = 0; index < pages->count(); ++index)
    ScrollContents(pages->widget(index));
  for (qsizetype index = 1; index < chain.size(); ++index)
    QWidget::setTabOrder(chain[index - 1], chain[index]);
}

void EnterPressesButtons(QWidget *window)
{
  auto *enter = new EnterPresses(window);
  for (QPushButton *button : window->findChildren<QPushButton *>())
    button->installEventFilter(enter);
}
