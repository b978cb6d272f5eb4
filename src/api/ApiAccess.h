#pragma once

#include <QString>
#include <functional>

// The terminal's API login and key as every request carries them. The sign-in window
// loads them from the machine store; the device window puts typed ones in use.
struct TApiAccess {
    QString Login;
    QString Key;
};

TApiAccess& GetApiAccess();
// Puts the machine store's ApiLogin and ApiKey in use.
void LoadApiAccess();

// Where the envelope takes the device identity and the restaurant's hash from: by default
// the device identity (computed once per run) and the restaurant record's hash.
struct TEnvelopeSources {
    std::function<QString()> DeviceID;
    std::function<QString()> RestaurantHash;
};

TEnvelopeSources& EnvelopeSources();
