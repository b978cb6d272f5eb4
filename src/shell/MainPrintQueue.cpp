#include "shell/MainPrintQueue.h"

#include "screens/MessageBox.h"
#include "shell/FormMain.h"

#include <QMessageBox>

TMainPrintQueue::TMainPrintQueue(TFormMain& aForm, TPrintQueueOptions aOptions)
    : QObject(&aForm), fForm(aForm), fQueues(std::make_unique<TPrintQueues>(std::move(aOptions))) {
    // The queues report from their threads: the window changes on its own.
    fQueues->SetObserver([this] { QMetaObject::invokeMethod(this, [this] { Refresh(); }); });
    fQueues->SetProblemObserver([this](const TPrintProblem& aProblem) {
        QMetaObject::invokeMethod(this, [this, aProblem] { ShowProblem(aProblem); });
    });
    fQueues->Load();
    InstallPrintQueues(fQueues.get());
    Refresh();
}

TMainPrintQueue::~TMainPrintQueue() {
    InstallPrintQueues(nullptr);
    fQueues.reset(); // the queue threads end before this object
}

void TMainPrintQueue::Refresh() {
    QStringList waiting;
    for (const TPrintQueues::TPrinterState& printer : fQueues->State())
        waiting << QStringLiteral("%1 (%2)").arg(printer.Printer).arg(printer.Jobs.size());
    const QString note =
        waiting.isEmpty() ? QString() : QStringLiteral("Čeká na tisk: ") + waiting.join(u", ");
    if (note == fNote)
        return;
    fNote = note;
    fForm.RefreshStatusBar();
}

void TMainPrintQueue::ShowProblem(const TPrintProblem& aProblem) {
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
}
