/*
 * Keeps a journal of the main bill's unsent changes in the data folder, hands it to the main
 * window's desk operations, and decides what the waiter is told about it: damaged files once, the
 * waiting tables at sign-in, a status bar note, and an offer to send once the server answers
 * again. A non-empty status note means changes are waiting. The probe timer runs only while there
 * is a note and the connection is lost. The probe's request reaches ConnectionChanged, which
 * queues OfferToSend when the server is back. SendAll opens each waiting table and closes it, then
 * refreshes the note.
 */
#include "shell/MainUnsent.h"

#include "api/ClientRequestDesks.h"
#include "api/bill/DeskOperations.h"
#include "core/DataFolder.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "orders/journal/UnsentJournal.h"
#include "records/DataUser.h"
#include "screens/MessageBox.h"
#include "shell/FormMain.h"

#include <QApplication>
#include <QDateTime>

namespace {

// Probe period in milliseconds: while changes wait and the connection is lost, a startup request
// goes out every 10 seconds.
constexpr int kProbeInterval = 10000;
// Milliseconds before OfferToSend tries again while the desk is busy or a modal window is open.
constexpr int kOfferRetry = 500;

} // namespace

TMainUnsent::TMainUnsent(TFormMain& aForm) : fForm(aForm) {
    Probe.setObjectName(QStringLiteral("TimerUnsentProbe"));
    Probe.setInterval(kProbeInterval);
    connect(&Probe, &QTimer::timeout, this, &TMainUnsent::ProbeServer);
}

TMainUnsent::~TMainUnsent() {
    // The journal is detached from the desk operations here, before fJournal is destroyed with the
    // members, so the desk is never left holding a freed journal.
    fForm.Desk().SetJournal(nullptr);
}

void TMainUnsent::Open() {
    // Later calls return here, so the desk keeps the first journal it was given.
    if (fJournal)
        return;
    try {
        fJournal =
            std::make_unique<TUnsentJournal>(GetDataFolder() + QStringLiteral("/unsent.sqlite"));
    } catch (const std::exception& e) {
        Log(QStringLiteral("Deník neodeslaných změn nelze otevřít: ") +
            QString::fromUtf8(e.what()));
        // On failure fJournal stays null; the other methods then act as if nothing waits, and the
        // desk gets no journal.
        return;
    }
    fForm.Desk().SetJournal(fJournal.get());
    RefreshStatusNote();
}

// A damaged settings file or journal is told once, with what could be saved of it.
void TMainUnsent::TellTroubles() {
    // std::exchange sets the flag and returns its old value, so only the first call goes on, even
    // when it finds no troubles.
    if (std::exchange(fTroublesTold, true))
        return;
    QStringList troubles;
    if (const QString settings = SettingsFileTrouble(); !settings.isEmpty())
        troubles << settings;
    if (fJournal && !fJournal->Trouble().isEmpty())
        troubles << fJournal->Trouble();
    for (const QString& trouble : troubles) {
        Log(trouble);
        MessageBox::Error(&fForm, trouble);
    }
}

void TMainUnsent::TellAtSignIn() {
    // The sign-in's own answer told that the server is back: this is the one offer.
    fOfferPending = false;
    TellTroubles();
    if (!fJournal)
        return;
    fJournal->Adopt(JournalServerKey());
    const std::vector<TUnsentEntry> entries = fJournal->Entries(JournalServerKey());
    if (entries.empty())
        return;
    const QString text = UnsentNotice(entries, QDateTime::currentDateTime()) +
                         QStringLiteral("\nOdeslat je nyní? Jinak se změny objeví na stole při "
                                        "jeho otevření a odešlou se jeho zavřením.");
    // Declining leaves the entries in the journal, so the status note keeps showing them.
    if (MessageBox::Confirm(&fForm, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        SendAll(entries);
}

void TMainUnsent::RefreshStatusNote() {
    // Without a journal the list is empty, which clears the note and stops the probe.
    const std::vector<TUnsentEntry> entries =
        fJournal ? fJournal->Entries(JournalServerKey()) : std::vector<TUnsentEntry>();
    const QString note =
        entries.empty() ? QString() : UnsentNotice(entries, QDateTime::currentDateTime());
    // An unchanged note skips the status bar redraw and leaves the probe as it is.
    if (note == fStatusNote)
        return;
    fStatusNote = note;
    fForm.RefreshStatusBar();
    // A cleared note stops the probe whatever the connection; a new note starts it only if
    // requests already go unanswered.
    if (fStatusNote.isEmpty())
        Probe.stop();
    else if (fConnectionLost && !Probe.isActive())
        Probe.start();
}

void TMainUnsent::ConnectionChanged(bool aLost) {
    // True only on the change from lost to answered, so repeated answered reports never queue a
    // second offer.
    const bool answeredAgain = fConnectionLost && !aLost;
    fConnectionLost = aLost;
    if (aLost && !fStatusNote.isEmpty())
        Probe.start();
    if (!aLost)
        Probe.stop();
    // After the request that brought the answer: it may itself be a send in progress.
    if (answeredAgain && !fStatusNote.isEmpty()) {
        fOfferPending = true;
        // A zero delay runs the offer from the event loop, after the current request has returned.
        QTimer::singleShot(0, this, &TMainUnsent::OfferToSend);
    }
}

void TMainUnsent::ProbeServer() {
    // This tick is skipped without a signed-in user or while the desk is busy; the timer keeps
    // running.
    if (!GetUser().Exists || fForm.Desk().Busy())
        return;
    // Its answer reaches ConnectionChanged through the connection state.
    TClientRequestDesks request;
    request.ExecuteStartup();
}

void TMainUnsent::OfferToSend() {
    // TellAtSignIn clears fOfferPending, so a sign-in that already offered stops a queued offer;
    // losing the connection again stops it too.
    if (!fOfferPending || !fJournal || !GetUser().Exists || fConnectionLost)
        return;
    // Not over a box or a dialog the waiter is in, nor under a send.
    if (fForm.Desk().Busy() || QApplication::activeModalWidget()) {
        // fOfferPending stays set, so each retry checks the same conditions again.
        QTimer::singleShot(kOfferRetry, this, &TMainUnsent::OfferToSend);
        return;
    }
    // Cleared before the question, so a retry already queued finds nothing to do.
    fOfferPending = false;
    const std::vector<TUnsentEntry> entries = fJournal->Entries(JournalServerKey());
    if (entries.empty())
        return;
    const QString text = QStringLiteral("Server opět odpovídá.\n") +
                         UnsentNotice(entries, QDateTime::currentDateTime()) +
                         QStringLiteral("\nOdeslat je nyní?");
    if (MessageBox::Confirm(&fForm, text, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    SendAll(entries);
}

void TMainUnsent::SendAll(const std::vector<TUnsentEntry>& aEntries) {
    TDeskOperations& desk = fForm.Desk();
    for (const TUnsentEntry& entry : aEntries) {
        if (!desk.GetDesk() || desk.GetDesk()->ID != entry.DeskID)
            fForm.SelectDesk(entry.DeskID);
        // Checked again after SelectDesk: a table that could not be opened is logged and skipped,
        // and the rest are still sent.
        if (!desk.GetDesk() || desk.GetDesk()->ID != entry.DeskID) {
            Log(QStringLiteral("Stůl ") + entry.DeskName +
                QStringLiteral(" s neodeslanými změnami nelze otevřít"));
            continue;
        }
        desk.CloseDesk(false);
    }
    // Run once after the loop, so the note shows only what is still in the journal.
    RefreshStatusNote();
}
