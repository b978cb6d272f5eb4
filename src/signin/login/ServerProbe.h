#pragma once

#include "signin/login/FoundServer.h"

#include <QString>
#include <atomic>
#include <functional>

// Whether a Server application accepts connections at an address and port. Runs on the
// search's own threads, several at once; gives up as soon as aCancel is set.
using TServerProbe =
    std::function<bool(const QString& aAddress, int aPort, const std::atomic_bool& aCancel)>;

// A TCP connection that opens within the time-out, closed again at once.
bool ConnectProbe(const QString& aAddress, int aPort, const std::atomic_bool& aCancel);

// The probe in use: ConnectProbe unless a test has put another in its place.
bool ProbeServer(const QString& aAddress, int aPort, const std::atomic_bool& aCancel);
// Test seam; an empty function restores ConnectProbe.
void SetServerProbe(TServerProbe aProbe);

// The server at the address, asked who it is without any key of this terminal ("ServerInfo");
// the ID is empty when it does not answer or does not say.
TFoundServer IdentifyServer(const QString& aAddress, int aPort);
