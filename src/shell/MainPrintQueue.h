#pragma once

#include "prints/queue/PrintQueues.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

class QMessageBox;
class TFormMain;

// The terminal's print queues: installed for the print modules while it lives, a note in the
// main window's status bar while documents wait, and a printer's problem shown in a box that
// does not stop the waiter.
class TMainPrintQueue : public QObject {
public:
    TMainPrintQueue(TFormMain& aForm, TPrintQueueOptions aOptions);
    ~TMainPrintQueue() override;

    TPrintQueues& Queues() { return *fQueues; }
    // "Čeká na tisk: PRINTER (N)", or empty when nothing waits.
    QString StatusNote() const { return fNote; }

private:
    void Refresh();
    void ShowProblem(const TPrintProblem& aProblem);

    TFormMain& fForm;
    std::unique_ptr<TPrintQueues> fQueues;
    QString fNote;
    std::map<QString, QPointer<QMessageBox>> fBoxes; // the open box of each printer
};
