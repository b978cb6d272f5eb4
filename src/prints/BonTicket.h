#pragma once

#include "prints/BillView.h"
#include "prints/DataPrintBonItem.h"
#include "prints/report/Report.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Kitchen and bar tickets ("Bon"): the items new since the last ticket, the
// kitchen ones by course with their add-ons, the others on the bar ticket.
class TDataModuleBonTicket {
public:
    TDataModuleBonTicket();

    // Kitchen rows from the bill (its list holds the newest item first); true when
    // there is at least one row.
    bool SetOrderItems(const TBillView& aBill);
    bool SetOrderItemsOther(const TBillView& aBill);
    const std::vector<std::unique_ptr<TDataPrintBonItem>>& GetPrintItems() const {
        return fPrintItems;
    }

    // True when printed, or when queued behind a ticket whose print is waiting: the
    // waits let the waiter close another table meanwhile.
    bool Print();
    bool PrintOther();
    // The rows of these "BonPrint" data positions on the kitchen printer, marked "ZÁLOHA":
    // the server had no display for them.
    bool PrintBackup(const std::vector<int>& aDataRows);
    // The status word of the named printer, read by StatusReader.
    int GetCurrentPrinterStatus(const QString& aPrinterName) const;
    // Test seam: the printer status source (ReadPrinterStatus).
    std::function<int(const QString&)> StatusReader;

    QString DeskName;
    // The pages of the last ticket.
    const TPreparedDocument& PreparedPages() const { return fLastPages; }

private:
    struct TTicketKind;
    // A ticket asked for: its kind and the rows and table it prints.
    struct TPendingTicket {
        const TTicketKind* Kind;
        std::vector<TDataPrintBonItem> Rows;
        QString DeskName;
    };
    bool PrintTicket(const TTicketKind& aKind);
    bool PrintPending(const TTicketKind& aKind);
    bool LoadTicketTemplate(const TTicketKind& aKind, bool& aResult);
    void PrintWithRetry(const QString& aPrinter, bool& aResult);
    void BuildCourse(const std::vector<const TBaseDataOrderItem*>& aItems, int aGroup, int aCourse);

    std::optional<QString> GetValue(const QString& aName);
    QString DataSetValue(const QString& aField) const;
    QString BonNumberText();

    TReport fReport;
    TUserDataSet fDataSet{QStringLiteral("frxUserDataSetBonTicket")};
    std::vector<std::unique_ptr<TDataPrintBonItem>> fPrintItems;
    std::deque<TPendingTicket> fPending;
    // The ticket being printed: rows built for the next table cannot change it.
    std::vector<TDataPrintBonItem> fTicketRows;
    QString fTicketDesk;
    bool fPrinting = false;
    std::optional<QString> fBonNumber; // the number this ticket took
    TPreparedDocument fLastPages;
};

TDataModuleBonTicket& GetDataModuleBonTicket();
