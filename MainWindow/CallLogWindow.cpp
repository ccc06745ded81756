#include "CallLogWindow.h"

#include "BesidePanel.h"
#include "CallLog.h"
#include "CallLogModel.h"
#include "CallLogRows.h"
#include "SequenceButtons.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
const QString CsvFilter = QStringLiteral("CSV, UTF-8 (*.csv)");
const QString TextFilter = QStringLiteral("Text, UTF-8 (*.txt)");
// Beside the panel only as wide as a line's time, caller and most of its call.
constexpr int LeastBesideWidth = 640;
} // namespace

CallLogWindow::CallLogWindow(QWidget *parent)
    : QDialog(parent), model(new CallLogModel(this)), view(new QTableView(this)),
      count(new QLabel(this)), refresh(new QTimer(this)),
      sequences(new SequenceButtons(*view, *this))
{
  setObjectName(QStringLiteral("CallLogWindow"));
  setWindowTitle(QStringLiteral("Call log"));
  // A window beside the panel, not a dialog that holds it.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);
  setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
  setModal(false);
  resize(1000, 420);

  view->setObjectName(QStringLiteral("CallLogView"));
  view->setModel(model);
  view->setSelectionBehavior(QAbstractItemView::SelectRows);
  view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  view->setWordWrap(false);
  view->setTextElideMode(Qt::ElideRight);
  view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
  view->horizontalHeader()->setStretchLastSection(true);
  const int widths[] = {90, 200, 380, 60, 60};
  for (int column = 0; column < int(std::size(widths)); ++column)
    view->setColumnWidth(column, widths[column]);

  auto *copy = new QPushButton(QStringLiteral("Copy (Ctrl+C)"), this);
  copy->setObjectName(QStringLiteral("CallLogCopy"));
  auto *save = new QPushButton(QStringLiteral("Save…"), this);
  save->setObjectName(QStringLiteral("CallLogSave"));
  auto *close = new QPushButton(QStringLiteral("Close (Esc)"), this);
  close->setObjectName(QStringLiteral("CallLogClose"));
  // None is the default: Enter in the view must not close or save.
  for (QPushButton *button : {copy, save, close})
    button->setAutoDefault(false);
  connect(copy, &QPushButton::clicked, this, &CallLogWindow::CopySelected);
  connect(save, &QPushButton::clicked, this, &CallLogWindow::SaveAs);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  // The view would copy only its current cell.
  auto *copyKey = new QAction(this);
  copyKey->setShortcut(QKeySequence::Copy);
  copyKey->setShortcutContext(Qt::WindowShortcut);
  connect(copyKey, &QAction::triggered, this, &CallLogWindow::CopySelected);
  addAction(copyKey);

  // Wrapped where the screen leaves the window narrow, so that the buttons stay on it.
  count->setWordWrap(true);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(count, 1);
  buttons->addWidget(copy);
  buttons->addWidget(save);
  buttons->addWidget(close);
  // The sequences' row of its own: one row of all six would not fit a narrow screen at scale 2.
  auto *sequenceRow = new QHBoxLayout;
  sequences->Progress()->setWordWrap(true);
  sequenceRow->addWidget(sequences->Progress(), 1);
  sequenceRow->addWidget(sequences->SaveButton());
  sequenceRow->addWidget(sequences->RunButton());
  // Tab goes along the rows as they are drawn.
  setTabOrder(view, sequences->SaveButton());
  setTabOrder(sequences->SaveButton(), sequences->RunButton());
  setTabOrder(sequences->RunButton(), copy);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(view);
  layout->addLayout(sequenceRow);
  layout->addLayout(buttons);

  connect(refresh, &QTimer::timeout, this, &CallLogWindow::Refresh);
  refresh->setInterval(250);
}

void CallLogWindow::AddOpener(QTabWidget *pages)
{
  // A tool button: the scan disables every push button of the panel while it runs, and the
  // log may be looked at meanwhile.
  auto *open = new QToolButton(pages);
  open->setObjectName(QStringLiteral("Button_Call_Log"));
  open->setText(QStringLiteral("Call log (Ctrl+L)"));
  open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
  open->setFocusPolicy(Qt::NoFocus);
  // No taller than the tabs, so the pages keep their stored height.
  open->setMaximumHeight(pages->tabBar()->sizeHint().height());
  pages->setCornerWidget(open, Qt::TopRightCorner);
  // Not the panel's child, so its buttons are not the panel's; it goes with the panel.
  auto *window = new CallLogWindow;
  window->setAttribute(Qt::WA_QuitOnClose, false);
  window->sequences->SetForm(pages->window());
  connect(pages, &QObject::destroyed, [window] { delete window; });
  connect(open, &QToolButton::clicked, window,
          [window, pages] { ShowBeside(*window, *pages->window(), LeastBesideWidth); });
}

void CallLogWindow::showEvent(QShowEvent *event)
{
  Refresh();
  view->scrollToBottom();
  view->setFocus();
  refresh->start();
  QDialog::showEvent(event);
}

void CallLogWindow::hideEvent(QHideEvent *event)
{
  refresh->stop();
  QDialog::hideEvent(event);
}

void CallLogWindow::Refresh()
{
  LogLastAnswer();
  const QScrollBar *bar = view->verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  model->Refresh();
  if (atEnd)
    view->scrollToBottom();
  const QLocale english(QLocale::English);
  count->setText(QStringLiteral("%1 lines, at most %2: then the oldest go.")
                     .arg(english.toString(model->rowCount()), english.toString(CallLogLimit)));
}

void CallLogWindow::CopySelected()
{
  QModelIndexList rows = view->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end());
  QString text;
  for (const QModelIndex &row : std::as_const(rows))
    text += CallLogTextLine(CallLogLine(row.row())) + u'\n';
  if (!text.isEmpty())
    QGuiApplication::clipboard()->setText(text);
}

void CallLogWindow::SaveAs()
{
  QFileDialog dialog(this, QStringLiteral("Save the call log"), QStringLiteral("call-log.csv"),
                     CsvFilter + QStringLiteral(";;") + TextFilter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets the chosen type's, before the dialog asks whether
  // to replace a file of that name.
  dialog.setDefaultSuffix(QStringLiteral("csv"));
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
    dialog.setDefaultSuffix(filter == TextFilter ? QStringLiteral("txt") : QStringLiteral("csv"));
  });
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return;
  const QString path = dialog.selectedFiles().constFirst();
  QString reason;
  const bool csv = dialog.selectedNameFilter() != TextFilter &&
                   !path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
  if (!SaveTo(path, csv, reason))
    QMessageBox::warning(this, windowTitle(),
                         QStringLiteral("The log could not be saved to \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason));
}

bool CallLogWindow::SaveTo(const QString &path, bool csv, QString &reason)
{
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    file.write((csv ? CallLogCsv() : CallLogText()).toUtf8());
    if (file.commit())
      return true;
  }
  reason = file.errorString();
  return false;
}
