#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;
class QTimer;
class TPrintQueues;
class TRestActionButton;

// The documents waiting for their printers, per printer with their age: a manager prints
// one again now, sends it to another printer or drops it.
class TFormPrintQueue : public QDialog {
public:
    // aPrinters: the printers a document may be sent to.
    TFormPrintQueue(TPrintQueues& aQueues, std::function<QStringList()> aPrinters,
                    QWidget* aParent = nullptr);

    void RefreshForm();
    // The job id of the selected row; empty when none.
    QString SelectedId() const;
    bool SelectId(const QString& aId);

    QListWidget* ListJobs;
    TRestActionButton* ButtonRetry;
    TRestActionButton* ButtonMove;
    TRestActionButton* ButtonDrop;
    TRestActionButton* ButtonClose;

private:
    void ButtonRetryClick();
    void ButtonMoveClick();
    void ButtonDropClick();
    QString SelectedPrinter() const;

    TPrintQueues& fQueues;
    std::function<QStringList()> fPrinters;
    QTimer* fRefresh;
};

// How long ago, in words: "před 40 s", "před 3 min", "před 2 h 5 min".
QString JobAgeText(qint64 aCreatedMs, qint64 aNowMs);
