#pragma once

#include "orders/BaseDataOrderItem.h"

// The item class the program uses; the bill's own line class derives from it.
class TDataOrderItem : public TBaseDataOrderItem {
public:
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }
};
