#pragma once

#include <QString>

// Which restaurant's server the terminal talks to, as the server's answers name it; empty
// for a server that does not say.
struct TServerIdentity {
    QString ID;
    QString RestaurantName;
};

TServerIdentity& GetServerIdentity();
