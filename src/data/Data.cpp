/*
 * Base record behaviour: clearing, copying Exists and ID, and cloning through CloneAs.
 */
#include "data/Data.h"

void TData::ClearData() {
    Exists = false;
    ID = 0;
}

void TData::Assign(const TData* aData) {
    if (!aData)
        return;
    Exists = aData->Exists;
    ID = aData->ID;
}

std::unique_ptr<TData> TData::Clone() const {
    return CloneAs(*this);
}
