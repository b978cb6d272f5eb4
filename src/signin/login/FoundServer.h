#pragma once

#include <QString>

// A Server application that answered the search: its address and, when it says, which
// restaurant's server it is.
struct TFoundServer {
    QString Address;
    QString ID; // empty for a server that does not say
    QString RestaurantName;
};
