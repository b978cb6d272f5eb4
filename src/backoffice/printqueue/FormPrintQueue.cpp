/*
 * Shows the print queues so a manager can act on them. RefreshForm rebuilds the list from
 * TPrintQueues at construction and every second. First come the damaged files that were set aside,
 * then one row per job with its printer, name, age and state, and each job row carries its job id
 * and printer in item data. The selection survives each rebuild by job id. The keys act on the
 * selected row through TPrintQueues and then rebuild the list; rows without a job id, such as the
 * set-aside and empty-queue rows, make them do nothing.
 */
#include "backoffice/printqueue/FormPrintQueue.h"

#include "backoffice/settings/PrinterChoice.h"
#include "core/Log.h"
#include "prints/queue/PrintQueues.h"
#include "screens/Fonts.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"

#include <QDateTime>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Item data roles of a job row; other rows carry neither, so reading them gives empty strings.
constexpr int kIdRole = Qt::UserRole;
constexpr int kPrinterRole = Qt::UserRole + 1;

TRestActionButton* Key(QWidget* aParent, const QString& aName, const QString& aCaption,
                       const QColor& aColor) {
    TRestActionButton* key = NewActionKey(aParent, aName, aCaption, aColor, DosisFont(18));
    key->setMinimumHeight(60);
    return key;
}

} // namespace

// A negative span, where the creation time is after aNowMs, clamps to 0 s, and every step
// truncates. Examples: 40 000 ms gives "před 40 s". 7 500 000 ms is 125 min and gives "před 2 h 5
// min". 180 000 000 ms is 50 h, which is past 48, so it gives 50 / 24 = "před 2 dny".
QString JobAgeText(qint64 aCreatedMs, qint64 aNowMs) {
    const qint64 seconds = std::max<qint64>(0, (aNowMs - aCreatedMs) / 1000);
    if (seconds < 60)
        return QStringLiteral("před %1 s").arg(seconds);
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("před %1 min").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 48)
        return QStringLiteral("před %1 h %2 min").arg(hours).arg(minutes % 60);
    return QStringLiteral("před %1 dny").arg(hours / 24);
}

// The refresh timer is a child of the dialog and starts at once; the direct RefreshForm call fills
// the list before the first tick.
TFormPrintQueue::TFormPrintQueue(TPrintQueues& aQueues, std::function<QStringList()> aPrinters,
                                 QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog), fQueues(aQueues),
      fPrinters(std::move(aPrinters)) {
    setObjectName(QStringLiteral("FormPrintQueue"));
    setWindowTitle(QStringLiteral("Tisková fronta"));
    // The blue edge sets the frameless window apart from the dark main window under it.
    setStyleSheet(
        Palette::Css(QStringLiteral("QDialog{background:{key}}"
                                    "QWidget#PanelBody{background:{window}}"
                                    "QLabel{color:white}"
                                    "QListWidget{background:#202020;color:white;font-size:17px}"
                                    "QListWidget::item{padding:10px}"
                                    "QListWidget::item:selected{background:{key}}"
                                    // A finger drags it: as wide as a key is tall.
                                    "QScrollBar:vertical{width:54px}")));
    resize(760, 560);
    auto* edge = new QVBoxLayout(this);
    // The 6-pixel margin lets the {key} background of the dialog show as an edge around the body.
    edge->setContentsMargins(6, 6, 6, 6);
    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("PanelBody"));
    // A plain QWidget paints a style sheet background only with this attribute.
    body->setAttribute(Qt::WA_StyledBackground);
    edge->addWidget(body);
    auto* layout = new QVBoxLayout(body);
    auto* title = new QLabel(QStringLiteral("Dokumenty čekající na tisk"), this);
    title->setFont(DosisFont(22));
    layout->addWidget(title);
    ListJobs = new QListWidget(this);
    ListJobs->setObjectName(QStringLiteral("ListJobs"));
    // A printer's message is long: it wraps instead of running off the window.
    ListJobs->setWordWrap(true);
    // With no horizontal scrolling, the wrapped text fits the list width.
    ListJobs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(ListJobs, 1);
    auto* keys = new QHBoxLayout;
    ButtonRetry = Key(this, QStringLiteral("ButtonRetry"), QStringLiteral("Tisknout znovu"),
                      Palette::kConfirm);
    ButtonMove =
        Key(this, QStringLiteral("ButtonMove"), QStringLiteral("Na jinou tiskárnu"), Palette::kKey);
    ButtonDrop =
        Key(this, QStringLiteral("ButtonDrop"), QStringLiteral("Zahodit"), Palette::kClose);
    ButtonClose = Key(this, QStringLiteral("ButtonClose"), QStringLiteral("Zavřít"), Palette::kKey);
    for (TRestActionButton* key : {ButtonRetry, ButtonMove, ButtonDrop, ButtonClose})
        keys->addWidget(key);
    layout->addLayout(keys);
    connect(ButtonRetry, &QAbstractButton::clicked, this, &TFormPrintQueue::ButtonRetryClick);
    connect(ButtonMove, &QAbstractButton::clicked, this, &TFormPrintQueue::ButtonMoveClick);
    connect(ButtonDrop, &QAbstractButton::clicked, this, &TFormPrintQueue::ButtonDropClick);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::accept);
    // The ages and the queues change while the window is open.
    fRefresh = new QTimer(this);
    fRefresh->setInterval(1000);
    connect(fRefresh, &QTimer::timeout, this, &TFormPrintQueue::RefreshForm);
    fRefresh->start();
    RefreshForm();
}

void TFormPrintQueue::RefreshForm() {
    // The id is read before clear, since clearing deletes the items.
    const QString selected = SelectedId();
    ListJobs->clear();
    // Set-aside files come first and get no id or printer data.
    for (const QString& file : fQueues.SetAside())
        new QListWidgetItem(
            QStringLiteral("Poškozený dokument nelze vytisknout, odložen jako %1").arg(file),
            ListJobs);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const TPrintQueues::TPrinterState& printer : fQueues.State()) {
        for (const TPrintQueue::TJobState& job : printer.Jobs) {
            QString text = QStringLiteral("%1 – %2, %3")
                               .arg(printer.Printer, job.JobName, JobAgeText(job.CreatedMs, now));
            // A job that is printing shows that instead of any earlier error; a waiting job with
            // an error shows its attempt count and last message.
            if (job.Printing)
                text += QStringLiteral("\ntiskne se");
            else if (!job.LastError.isEmpty())
                text += QStringLiteral("\npokusů %1: %2").arg(job.Attempts).arg(job.LastError);
            auto* item = new QListWidgetItem(text, ListJobs);
            item->setData(kIdRole, job.Id);
            item->setData(kPrinterRole, printer.Printer);
        }
    }
    if (ListJobs->count() == 0)
        new QListWidgetItem(QStringLiteral("Žádný dokument nečeká na tisk"), ListJobs);
    // When the saved id is gone, or nothing was selected, the first row is selected.
    if (!SelectId(selected) && ListJobs->count() > 0)
        ListJobs->setCurrentRow(0);
}

QString TFormPrintQueue::SelectedId() const {
    const QListWidgetItem* item = ListJobs->currentItem();
    return item ? item->data(kIdRole).toString() : QString();
}

QString TFormPrintQueue::SelectedPrinter() const {
    const QListWidgetItem* item = ListJobs->currentItem();
    return item ? item->data(kPrinterRole).toString() : QString();
}

bool TFormPrintQueue::SelectId(const QString& aId) {
    // Rows without a job id read as empty, so an empty id must not be matched against them.
    if (aId.isEmpty())
        return false;
    for (int row = 0; row < ListJobs->count(); ++row)
        if (ListJobs->item(row)->data(kIdRole).toString() == aId) {
            ListJobs->setCurrentRow(row);
            return true;
        }
    return false;
}

void TFormPrintQueue::ButtonRetryClick() {
    // RetryNow gets the selected job's printer, not the job id; with no job row selected nothing
    // is retried, but the list still refreshes.
    if (const QString printer = SelectedPrinter(); !printer.isEmpty())
        fQueues.RetryNow(printer);
    RefreshForm();
}

void TFormPrintQueue::ButtonMoveClick() {
    const QString id = SelectedId();
    if (id.isEmpty())
        return;
    // Without a printer source the chooser gets no printers; the job's own printer is always
    // removed from the list.
    QStringList printers = fPrinters ? fPrinters() : QStringList();
    printers.removeAll(SelectedPrinter());
    TFormPrinterChoice chooser(this);
    chooser.SetPrinters(printers, -1);
    // Cancelling, or accepting with no printer chosen, returns without a refresh.
    if (MessageBox::ShowModal(chooser) != QDialog::Accepted || chooser.SelectedIndex() < 0)
        return;
    // A false result from Move shows the same message as a failed Drop; the list refreshes either
    // way.
    if (!fQueues.Move(id, chooser.SelectedName()))
        MessageBox::Error(this, QStringLiteral("Dokument se právě tiskne nebo už ve frontě není"));
    RefreshForm();
}

void TFormPrintQueue::ButtonDropClick() {
    const QString id = SelectedId();
    if (id.isEmpty())
        return;
    if (MessageBox::Confirm(this, QStringLiteral("Opravdu zahodit dokument? Nevytiskne se."),
                            QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!fQueues.Drop(id))
        MessageBox::Error(this, QStringLiteral("Dokument se právě tiskne nebo už ve frontě není"));
    RefreshForm();
}
