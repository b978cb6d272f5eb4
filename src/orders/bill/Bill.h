#pragma once

#include "orders/DataDesk.h"
#include "orders/bill/BillContent.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The bill of one table as this terminal holds it: the server's content at a revision, and on
// top of it the waiter's operations the server has not yet taken. What the bill shows is
// always the server's content with those operations played on it, so a reload or another
// terminal's change never loses the waiter's work, and the work never hides theirs.
class TBill : public QObject {
    Q_OBJECT

public:
    explicit TBill(QObject* aParent = nullptr);
    ~TBill() override;

    // The table shown; the bill starts empty, with nothing to send.
    void SetDesk(const TDataDesk* aDesk);
    const TDataDesk* Desk() const { return fDesk.get(); }
    int DeskID() const { return fDesk ? fDesk->ID : 0; }
    QString DeskName() const { return fDesk ? fDesk->Name.str() : QString(); }

    // The server's content of the table: the operations not yet taken are played on it
    // again. Those that no longer apply (their line was paid, moved or cancelled meanwhile)
    // are dropped and returned.
    std::vector<TBillOperation> Load(const TDeskSnapshot& aSnapshot);
    std::vector<TBillOperation> Load(TDeskSnapshot&& aSnapshot);
    // The revision of the server's content the bill was last given.
    int Revision() const { return fBase.Revision; }
    // The bill was given the server's content of its table: until then an operation that
    // does not apply is kept, not judged.
    bool Loaded() const { return fLoaded; }
    // The server took every operation: what the bill shows is its content of aRevision, every
    // item sent.
    void OperationsTaken(int aRevision);
    // The operations of a journal, played on the content the bill holds.
    std::vector<TBillOperation> Restore(std::vector<TBillOperation> aOperations);
    const std::vector<TBillOperation>& Operations() const { return fOperations; }
    // Changes whenever the operations change other than by one appended: a journal that
    // keeps each operation's text may keep those it has while this stays.
    int OperationsEpoch() const { return fOperationsEpoch; }
    // Operations the server has not yet taken.
    bool Changed() const { return !fOperations.empty(); }

    // The waiter's operations, one for each action; false when nothing changed.
    // aCheckedKey: the line checked on the bill, which a new product joins in course.
    bool AddProduct(int aProductID, Extended aCount, bool aIsHalf, int aCheckedKey = 0);
    bool RemoveNew(int aKey, Extended aCount);
    bool AddLineDiscount(int aKey, Extended aCount, const QString& aType, Extended aValue);
    bool RemoveLineDiscount(int aKey);
    bool AddDeskDiscount(const QString& aType, Extended aValue, Extended aProductCount);
    bool RemoveDeskDiscount(int aKey);
    bool SetNote(const QString& aNote);
    bool SetLineNote(int aKey, const QString& aNote);
    // "Další chod": products added from now on form the next course.
    void NewCourse() { ++fCounters.Group; }
    int Group() const { return fCounters.Group; }

    // What the bill shows.
    const TOwningList<TBillLine>& Lines() const { return fContent.Lines(); }
    const TBillLine* Line(int aKey) const { return fContent.Line(aKey); }
    const TOwningList<TBillDiscount>& Discounts() const { return fContent.Discounts(); }
    const TBillDiscount* Discount(int aKey) const { return fContent.Discount(aKey); }
    const QString& Note() const { return fContent.Note(); }
    bool IsEmpty() const { return Lines().empty(); }

    // Price × count of every line, before any discount.
    Extended GetRealAmount() const { return fContent.GetRealAmount(); }
    Extended GetSumDiscountOnProducts() const;
    Extended GetSumDiscountOnDesk() const;
    Extended GetSumDiscount() const;
    // Whole crowns to pay.
    Extended GetFullPrice() const;
    // The lines (those aOnly accepts, when given) after their discounts, less the discounts
    // on the whole bill; not rounded.
    Extended GetSumPrizes(const std::function<bool(const TBillLine&)>& aOnly = {}) const;

    // Every line priced for taking away or for eating in, from now on and after every load
    // (the payment dialog's view of the bill).
    void PriceAll(bool aIsTakeAway);

signals:
    // The lines, discounts or note changed.
    void ContentChanged();
    // The operations not yet taken changed.
    void OperationsChanged();

private:
    // The content again: the server's, with the operations played on it.
    std::vector<TBillOperation> Replay();
    bool Record(TBillOperation aOperation);
    // A product that joined a line made by an earlier addition nothing since has named:
    // that addition takes its items.
    bool JoinEarlierAddition(const TBillOperation& aOperation);
    // Prices and discount amounts that follow the lines.
    void Recount();
    void CountCourses();

    std::unique_ptr<TDataDesk> fDesk;
    TDeskSnapshot fBase;
    std::vector<TBillOperation> fOperations;
    TBillContent fContent;
    TBillCounters fCounters;
    std::optional<bool> fPricedTakeAway;
    bool fLoaded = false;
    int fOperationsEpoch = 0;
};
