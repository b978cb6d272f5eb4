#pragma once

#include "orders/BaseDataOrder.h"

// The order class the program uses.
class TDataOrder : public TBaseDataOrder {
public:
    std::unique_ptr<TData> Clone() const override { return CloneAs(*this); }
};
