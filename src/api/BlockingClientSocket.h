#pragma once

#include <QByteArrayView>
#include <QString>

struct sockaddr_in;

// A TCP client socket whose every operation waits on the calling thread, with a time limit.
// It belongs to no thread and no event loop, so an exchange costs only its system calls.
class TBlockingClientSocket {
public:
    enum class Wait { Ready, TimedOut, Failed };

    TBlockingClientSocket() = default;
    TBlockingClientSocket(const TBlockingClientSocket&) = delete;
    TBlockingClientSocket& operator=(const TBlockingClientSocket&) = delete;
    ~TBlockingClientSocket();

    // aHost is an IPv4 address or a host name. On failure ErrorNumber() tells why, and
    // LookupFailed() whether the name was not found.
    bool Connect(const QString& aHost, int aPort, int aTimeoutMs);
    bool Connected() const { return fSocket >= 0; }
    void Close();

    // Writes all bytes, waiting at most aTimeoutMs whenever the peer does not take them.
    bool SendAll(QByteArrayView aBytes, int aTimeoutMs);
    // Waits until bytes or the peer's close can be read.
    Wait WaitReadable(int aTimeoutMs);
    // Reads what has arrived, without waiting: the number of bytes, 0 when the peer has
    // closed, -1 when nothing is there yet or on an error (then Failed() is true).
    qsizetype Read(char* aBuffer, qsizetype aMaxSize);

    bool Failed() const { return fErrorNumber != 0; }
    int ErrorNumber() const { return fErrorNumber; }
    bool LookupFailed() const { return fLookupFailed; }

private:
    bool ConnectTo(const sockaddr_in& aAddress, int aTimeoutMs);
    bool Fail(int aErrorNumber);

    int fSocket = -1;
    int fErrorNumber = 0;
    bool fLookupFailed = false;
};
