#pragma once

#include "core/NumberText.h"

#include <QString>

// The kitchen and bar tickets' row kinds; the tickets use the first three.
namespace BonTicket {
enum PrintItemType { pitSpace, pitGroup, pitProduct, pitSumProductCounts, pitDiscount };
}

// One ticket row; the kitchen rows are also the payload of the kitchen-production
// request.
struct TDataPrintBonItem {
    BonTicket::PrintItemType ItemType = BonTicket::pitProduct;
    QString Id; // the item's product id (sign kept), kitchen product rows only
    QString Name;
    Extended Count = 0;
    bool IsAddon = false;
    int IdGroup = 0;
};
