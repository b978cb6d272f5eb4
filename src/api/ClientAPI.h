#pragma once

#include "core/DateTime.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <memory>
#include <mutex>
#include <utility>

class TBlockingClientSocket;

// One exchange with the Server application per call: connect, write one JSON request,
// read the answer, close. Blocks the calling thread for the exchange.
class TClientAPI {
public:
    static constexpr int kFirstDataTimeoutMs = 5000;
    static constexpr int kNextDataTimeoutMs = 250;
    static constexpr int kWriteTimeoutMs = 30000;
    // The whole exchange, however the peer trickles its bytes: the stream's time-out.
    static constexpr int kCallLimitMs = 30000;
    static constexpr qsizetype kBufferSize = 0x80000;

    TClientAPI();

    int GetPort() const { return fPort; }
    void SetPort(int aPort) { fPort = aPort; }
    QString GetServerIP() const { return fServerIP; }
    void SetServerIP(const QString& aServerIP) { fServerIP = aServerIP; }
    TDateTime GetLastActivity() const { return fLastActivity; }

    bool Open();
    void Close();
    bool Active() const;

    // aRequestString is the request's JSON text in the system code page; aResponseData
    // receives the answer's bytes unchanged. True when an answer was received.
    bool Call(const QByteArray& aRequestString, QByteArray& aResponseData);

    // Hands over the last call's answer as its log lines show it, secrets hidden; the
    // request classes log it again instead of hiding the secrets of a long answer anew.
    QByteArray TakeLoggedAnswer() { return std::exchange(fLoggedAnswer, QByteArray()); }

    // There is one request socket: a call from a worker thread (the closed orders' list)
    // and one of the user-interface thread's timers take turns. Held by a call, and by a
    // request class from its call until it has taken the logged answer.
    std::recursive_mutex& CallLock() { return fCallLock; }

    bool IsToLongInactivity() const;
    TDateTime HowLongInactivity() const;
    void ClearInactivity();

    // The notification connection, to port 3332 of the request socket's address.
    bool OpenBroadcastSession();
    bool BcastSocketActive() const;

    bool RegisterDevice(bool aDisplayError);
    bool LoginUser(int aUserID, const QString& aPassword, bool aDisplayError);

private:
    bool Exchange(TBlockingClientSocket& aSocket, const QByteArray& aRequestString,
                  QByteArray& aResponseData);
    bool ReadAnswer(TBlockingClientSocket& aSocket, const QDeadlineTimer& aLimit,
                    QByteArray& aResponseData);
    static void LogNoAnswer(const QByteArray& aResponseData);

    TDateTime fLastActivity = 0;
    int fPort;
    QString fServerIP;
    std::unique_ptr<char[]> fReceiveBuffer; // one chunk, kept between calls
    QByteArray fLoggedAnswer;
    std::recursive_mutex fCallLock;
};

TClientAPI& ClientAPI();
TClientAPI& BroadcastClientAPI();
