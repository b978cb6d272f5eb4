#pragma once

#include <QHostAddress>
#include <QString>
#include <utility>

struct sockaddr_storage;

// Owns one socket descriptor and closes it once.
class SocketHandle {
public:
    SocketHandle() = default;
    explicit SocketHandle(int aDescriptor) : fDescriptor(aDescriptor) {}
    ~SocketHandle() { close(); }
    SocketHandle(SocketHandle&& aOther) noexcept
        : fDescriptor(std::exchange(aOther.fDescriptor, -1)) {}
    SocketHandle& operator=(SocketHandle&& aOther) noexcept;
    SocketHandle(const SocketHandle&) = delete;
    SocketHandle& operator=(const SocketHandle&) = delete;

    int descriptor() const { return fDescriptor; }
    bool isOpen() const { return fDescriptor >= 0; }
    void close();

private:
    int fDescriptor = -1;
};

// A non-blocking TCP socket listening on the address; on failure an invalid handle and the
// reason in *error.
SocketHandle ListeningSocket(const QHostAddress& address, quint16 port, QString* error);

// The peer's address as the log writes it.
QString PeerText(const sockaddr_storage& peer);
