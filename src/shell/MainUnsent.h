#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>
#include <vector>

class TFormMain;
class TUnsentJournal;
struct TUnsentEntry;

// The journal of the main bill's unsent changes and what the waiter is told of it: the
// tables at sign-in, a note in the status bar, and an offer to send them once the server
// answers again. The main window owns it beside its bill.
class TMainUnsent : public QObject {
    Q_OBJECT
public:
    explicit TMainUnsent(TFormMain& aForm);
    ~TMainUnsent() override;

    // Opens the journal in the data folder once, when the first user signs in: the folder
    // is prepared by then.
    void Open();
    TUnsentJournal* Journal() const { return fJournal.get(); }

    // At sign-in: which tables have unsent changes, from when and by whom, with the offer to
    // send them.
    void TellAtSignIn();
    // The status bar's addition; empty without unsent changes.
    const QString& StatusNote() const { return fStatusNote; }
    void RefreshStatusNote();
    void ConnectionChanged(bool aLost);
    // Asks the waiter and sends every table's changes: each table is opened, showing its
    // lines, and closed.
    void OfferToSend();

    // While requests go unanswered and changes wait, a request now and then tells when the
    // server is back.
    QTimer Probe;

private:
    void TellTroubles();
    void ProbeServer();
    void SendAll(const std::vector<TUnsentEntry>& aEntries);

    TFormMain& fForm;
    std::unique_ptr<TUnsentJournal> fJournal;
    QString fStatusNote;
    bool fConnectionLost = false;
    bool fOfferPending = false;
    bool fTroublesTold = false;
};
