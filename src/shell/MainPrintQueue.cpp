#include "shell/MainPrintQueue.h"

#include "backoffice/printqueue/FormPrintQueue.h"
#include "core/LocalSettings.h"
#include "prints/report/PrinterList.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "shell/FormMain.h"

#include <QEvent>
#include <QMessageBox>

QStringList QueuePrinters() {
    QStringList printers = GetPrinterList().Printers();
    for (const char* key : {"BillsPrinter", "BonsPrinter", "BonsOtherProductsPrinter"}) {
        const QString name = GetLocalSetingText(QString::fromLatin1(key));
        if (!name.isEmpty() && !printers.contains(name))
            printers << name;
    }
    return printers;
}

TMainPrintQueue::TMainPrintQueue(TFormMain& aForm, TPrintQueueOptions aOptions)
    : QObject(&aForm), fForm(aForm), fQueues(std::make_unique<TPrintQueues>(std::move(aOptions))) {
    // The queues report from their threads: the window changes on its own.
    fQueues->SetObserver([this] { QMetaObject::invokeMethod(this, [this] { Refresh(); }); });
    fQueues->SetProblemObserver([this](const TPrintProblem& aProblem) {
        QMetaObject::invokeMethod(this, [this, aProblem] { ShowProblem(aProblem); });
    });
    fQueues->Load();
    InstallPrintQueues(fQueues.get());
    if (QWidget* status = fForm.findChild<QWidget*>(QStringLiteral("FrameStatus")))
        status->installEventFilter(this);
    Refresh();
}

void TMainPrintQueue::ShowWindow() {
    if (!fWindow)
        return;
    fWindow->RefreshForm();
    MessageBox::ShowModal(*fWindow);
    // The damaged documents the window listed have been seen.
    fQueues->ForgetSetAside();
    Refresh();
}

bool TMainPrintQueue::eventFilter(QObject* aWatched, QEvent* aEvent) {
    if (aEvent->type() == QEvent::MouseButtonRelease && !fNote.isEmpty()) {
        ShowWindow();
        return true;
    }
    return QObject::eventFilter(aWatched, aEvent);
}

TMainPrintQueue::~TMainPrintQueue() {
    InstallPrintQueues(nullptr);
    // What was just handed over gets a moment to print; what cannot waits on disk.
    fQueues->WaitSettled(3000);
    fQueues.reset(); // the queue threads end before this object
}

void TMainPrintQueue::Refresh() {
    QStringList waiting;
    for (const TPrintQueues::TPrinterState& printer : fQueues->State())
        waiting << QStringLiteral("%1 (%2)").arg(printer.Printer).arg(printer.Jobs.size());
    QStringList parts;
    if (!waiting.isEmpty())
        parts << QStringLiteral("Čeká na tisk: ") + waiting.join(u", ");
    if (const qsizetype damaged = fQueues->SetAside().size(); damaged > 0)
        parts << QStringLiteral("Poškozené dokumenty tisku odloženy: %1").arg(damaged);
    const QString note = parts.join(QStringLiteral(" · "));
    if (note == fNote)
        return;
    fNote = note;
    fForm.RefreshStatusBar();
}

bool TMainPrintQueue::Waits(const QString& aJobId) const {
    for (const TPrintQueues::TPrinterState& printer : fQueues->State())
        for (const TPrintQueue::TJobState& job : printer.Jobs)
            if (job.Id == aJobId)
                return true;
    return false;
}

void TMainPrintQueue::ShowProblem(const TPrintProblem& aProblem) {
    // Reported from the queue's thread: by now the job may be printed or dropped.
    if (!aProblem.JobId.isEmpty() && !Waits(aProblem.JobId))
        return;
    QPointer<QMessageBox>& open = fBoxes[aProblem.Printer];
    if (open)
        open->close();
    QMessageBox* box =
        MessageBox::CreateBox(&fForm, {QMessageBox::Warning, aProblem.Text, QMessageBox::Ok})
            .release();
    box->setObjectName(QStringLiteral("PrintProblemBox"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    box->raise();
    open = box;
    // A manager can set the printer up at once; the box stays over the settings.
    if (aProblem.NoPrinter && GetUser().Exists && GetUser().IsManager) {
        fForm.ShowSpravce();
        box->raise();
    }
}
