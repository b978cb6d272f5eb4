#pragma once

#include <QtGlobal>

// A bare listening socket on a loopback address, for peers that misbehave below what a
// QTcpServer lets a test arrange: one whose backlog is full, or that resets a connection.
class RawListener {
public:
    RawListener(const char* aAddress, quint16 aPort, int aBacklog);
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;
    ~RawListener();

    bool Listening() const { return fSocket >= 0; }
    // One connection accepted within the time: its descriptor, or -1.
    int Accept(int aTimeoutMs);
    // Waits until bytes arrive on a connection.
    static bool WaitForData(int aConnection, int aTimeoutMs);
    // Closes a connection with a reset instead of an orderly end.
    static void Reset(int aConnection);

private:
    int fSocket = -1;
};

// A plain client connection to aAddress:aPort made without accepting; -1 on failure.
int ConnectPlain(const char* aAddress, quint16 aPort);
