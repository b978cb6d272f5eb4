#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"

#include <QString>

// The server's rows of the order model, as the storage reads and writes them.

struct DeskRow {
    int id = 0;
    QString name;
    QString note;
    QString type;
    bool startup = false;
    int orderId = 0;
    int createdBy = 0;
    TDateTime createdAt = 0;
    TDateTime updatedAt = 0;
    TDateTime closedAt = 0; // 0 while open
    // Changes with every accepted change of the desk's content.
    int revision = 0;
};

struct ItemRow {
    int id = 0;
    int deskId = 0;
    int orderId = 0;
    int productId = 0;
    int idGroup = 0;
    int idSubGroup = 0;
    QString name;
    Extended price = 0;
    Extended vat = 0;
    QString vatType;
    Extended count = 0;
    Extended closedCount = 0;
    Extended inStocks = 0;
    bool isTakeAway = false;
    bool isHalf = false;
    QString discountType;
    Extended discount = 0;
    Extended realDiscount = 0;
    int discountCreatedBy = 0;
    QString categoryColor;
    TDateTime updatedAt = 0;
    QString note; // the waiter's note for the line, printed on the kitchen ticket
};

// A discount on the whole desk.
struct DiscountRow {
    int id = 0;
    int deskId = 0;
    int orderId = 0;
    int productId = 0;
    Extended productCount = 0;
    QString discountType;
    Extended discount = 0;
    Extended realDiscount = 0;
    int createdBy = 0;
    TDateTime updatedAt = 0;
};

struct OrderRow {
    int id = 0;
    int number = 0;
    int deskId = 0;
    QString deskName;
    int deskCreatedBy = 0;
    QString type;
    QString paymentMethod;
    QString note;
    int createdBy = 0;
    QString userName;
    TDateTime dateTimeLocal = 0;
    TDateTime createdAt = 0;
    TDateTime updatedAt = 0;
    Extended total = 0;
    QString discountType;
    Extended discount = 0;
    Extended realDiscount = 0;
    QString stornoType = QStringLiteral("NONE");
    int stornoId = 0;
    int closureId = 0;
    TDateTime closedAt = 0;
};

// One part of an order's payment: what was paid by one method.
struct PaymentRow {
    int id = 0;
    int orderId = 0;
    QString method; // as "payment_method"
    Extended amount = 0;
};

// The cancellation of units of a desk item.
struct StornoRow {
    int id = 0;
    int userId = 0;
    int productId = 0;
    int closureId = 0;
    int deskId = 0;
    int itemId = 0;
    QString name;
    Extended count = 0;
    Extended price = 0;
    bool toWarehouse = false;
    TDateTime createdAt = 0;
    TDateTime closedAt = 0;
};

// Units of a line already sent to the kitchen that a later "CloseDesk" took off the desk
// without a cancellation.
struct RemovedLineRow {
    int id = 0;
    int deskId = 0;
    int itemId = 0;
    int productId = 0;
    QString name;
    Extended count = 0;
    Extended price = 0; // per unit, after the line's discount
    int userId = 0;
    QString deviceId;
    int closureId = 0;
    TDateTime createdAt = 0;
    TDateTime closedAt = 0;
};
