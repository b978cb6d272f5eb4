#pragma once

#include "core/NumberText.h"

#include <QString>

// An item of a table's send as the board takes it from "BonPrint".
struct SentItem {
    int productId = 0;
    bool half = false;
    QString name, note;
    Extended count = 0; // negative: units cancelled since they were sent
    int course = 1;
    bool addon = false; // belongs to the product item before it
};
