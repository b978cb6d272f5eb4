#pragma once

#include <QByteArray>
#include <atomic>
#include <functional>
#include <thread>

// A plain-socket server on a loopback address for measurements: reads each request up to
// its end (a whole JSON value), writes the answer the handler gives, closes.
class LoopbackPeer {
public:
    using Handler = std::function<QByteArray(const QByteArray& aRequest)>;

    LoopbackPeer(const char* aAddress, int aPort, Handler aHandler);
    ~LoopbackPeer();

private:
    void Serve();

    int fListener = -1;
    Handler fHandler;
    std::atomic<bool> fStopping{false};
    std::thread fThread;
};

// A raw client exchange without any of the terminal's code: connect, send, read until the
// peer closes, close. Gives the bytes received.
QByteArray RawExchange(const char* aAddress, int aPort, const QByteArray& aRequest);
