#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QThread>
#include <atomic>
#include <memory>
#include <vector>

// A stand-in server for one test: accepts connections on a loopback address, reads each
// request, and answers by a script, piece by piece.
class ScriptedPeer {
public:
    struct Piece {
        int delayMs = 0;
        QByteArray bytes;
    };
    struct Answer {
        std::vector<Piece> pieces;
        bool close = true; // false: keep the connection until the client leaves
    };

    static Answer Whole(const QByteArray& bytes) { return {{{0, bytes}}, true}; }

    ScriptedPeer(const QHostAddress& aAddress, quint16 aPort, std::vector<Answer> aAnswers);
    ~ScriptedPeer();

    // Waits until every scripted answer was served.
    void Finish();
    // The requests received, one per connection.
    std::vector<QByteArray> Requests() const;
    // Whether the client closed each connection while the peer still held it.
    std::vector<bool> ClientLeft() const;

private:
    void Serve(const QHostAddress& aAddress, quint16 aPort);

    std::vector<Answer> fAnswers;
    std::unique_ptr<QThread> fThread;
    mutable QMutex fMutex;
    std::vector<QByteArray> fRequests;
    std::vector<bool> fClientLeft;
    std::atomic<bool> fListening{false};
};
