#pragma once

#include "records/DataProduct.h"

#include <functional>

// One category, "Nápoje" (ID 1), whose products the panels ask aProducts for each time, as they
// would ask the server; the products cache holds them too. All of it is removed at the end of
// the scope.
class ScopedCatalogue {
public:
    explicit ScopedCatalogue(std::function<TOwningList<TDataProduct>()> aProducts);
    ~ScopedCatalogue();
    ScopedCatalogue(const ScopedCatalogue&) = delete;
    ScopedCatalogue& operator=(const ScopedCatalogue&) = delete;
};
