#pragma once

#include "prints/queue/PrintQueues.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <map>
#include <memory>

class QMessageBox;

// The printers a waiting document may be sent to: the list's and those the settings name.
QStringList QueuePrinters();

class TFormMain;
class TFormPrintQueue;

// The terminal's print queues: installed for the print modules while it lives, a note in the
// main window's status bar while documents wait, and a printer's problem shown in a box that
// does not stop the waiter.
class TMainPrintQueue : public QObject {
public:
    TMainPrintQueue(TFormMain& aForm, TPrintQueueOptions aOptions);
    ~TMainPrintQueue() override;

    TPrintQueues& Queues() { return *fQueues; }
    // "Čeká na tisk: PRINTER (N)" and the damaged documents set aside and not yet seen in the
    // window; empty when there are none.
    QString StatusNote() const { return fNote; }
    // The window of the waiting documents, modal; a tap on the status bar's note opens it too.
    void ShowWindow();
    TFormPrintQueue* Window() const { return fWindow; }
    void SetWindow(TFormPrintQueue* aWindow) { fWindow = aWindow; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Refresh();
    void ShowProblem(const TPrintProblem& aProblem);
    bool Waits(const QString& aJobId) const;

    TFormMain& fForm;
    std::unique_ptr<TPrintQueues> fQueues;
    QString fNote;
    std::map<QString, QPointer<QMessageBox>> fBoxes; // the open box of each printer
    TFormPrintQueue* fWindow = nullptr;              // a child of the main window
};
