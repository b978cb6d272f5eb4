#pragma once

#include "core/NumberText.h"
#include "orders/bill/BillLine.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// One thing the waiter did to a bill that the server has not taken yet. A reload plays the
// operations again on the server's new content, so that another terminal's change and this
// waiter's both stand; the journal keeps them until the server takes them.
struct TBillOperation {
    enum class TKind {
        AddProduct,         // Line × Count joins an equal new line, or is a new line NewKey
        RemoveNew,          // Count new items off line Key
        LineDiscount,       // Count items of line Key get discount Text/Value (split: NewKey)
        RemoveLineDiscount, // line Key loses its discount
        DeskDiscount,       // a discount Text/Value on the whole bill, known as NewKey
        RemoveDeskDiscount, // the discount on the whole bill Key goes
        DeskNote,           // the table's note becomes Text
        LineNote,           // the note of new line Key becomes Text
    };

    TKind Kind = TKind::AddProduct;
    // The line or table discount it acts on; AddProduct: the line it went to.
    int Key = 0;
    int NewKey = 0;
    // AddProduct: the checked new line the product joins in course and sub-group, and the
    // sub-group given to both when that line had none.
    int JoinKey = 0;
    int SubGroup = 0;
    std::shared_ptr<const TBillLine> Line;
    Extended Count = 0;
    QString Text;
    Extended Value = 0;
    int UserID = 0;
    // Grows whenever the operation itself changes (more items of its line), so that a text
    // kept of it is known to be old; not journaled.
    int Stamp = 0;
};

// The operations as the journal keeps them; nullopt for a text that is none.
QString OperationsJson(const std::vector<TBillOperation>& aOperations);
QString OperationJson(const TBillOperation& aOperation);
std::optional<std::vector<TBillOperation>> ReadOperations(const QString& aJson);
