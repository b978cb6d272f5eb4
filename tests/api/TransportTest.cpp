/*
 * Tests ClientAPI().Call, the raw socket exchange, against a ScriptedPeer that serves answers
 * piece by piece on a loopback address, or against an address where nothing listens. The cases pin
 * down when the read of an answer ends: at a whole JSON value, when the peer closes, after
 * silence, at the call's time limit, at a zero byte, or by refusal when too large. They also pin
 * down what Call returns and leaves in the response in each case. Further cases check the UTF-8
 * conversion of sent text, the masking of secrets in the log, the inactivity clock, and calls from
 * two threads taking turns on one socket.
 */
#include "RawListener.h"
#include "ScriptedPeer.h"
#include "TestSupport.h"
#include "api/ClientAPI.h"
#include "core/Clock.h"
#include "data/JsonValue.h"
#include "platform/Cp1250.h"

#include <gtest/gtest.h>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace {

const QHostAddress kPeerAddress(QStringLiteral("127.0.0.31"));
constexpr quint16 kPeerPort = 3333;
const QByteArray kRequest = R"({"method":"Desks"})";

class Transport : public ::testing::Test {
protected:
    // Points the shared ClientAPI at the peer before each test; a test may change the address
    // after this.
    void SetUp() override {
        ClientAPI().SetServerIP(kPeerAddress.toString());
        ClientAPI().SetPort(kPeerPort);
    }
    // Some tests fix the clock, so it is put back after each one.
    void TearDown() override { Clock::Reset(); }

    int LogCount(const QString& text) const { return int(ReadLogLines().filter(text).size()); }

    // A fresh work directory for each test, which the log counts rely on.
    ScopedWorkDir fDir;
};

// A JSON answer of exactly `size` bytes.
QByteArray JsonAnswer(qsizetype size) {
    // The head is 22 bytes and the tail 2, so JsonAnswer(1300) pads with 1276 x's.
    const QByteArray head = R"({"status":true,"pad":")";
    const QByteArray tail = R"("})";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

} // namespace

TEST_F(Transport, ASilentPeerGivesFalseAndTheSocketIsClosed) {
    // One answer with no pieces and close false: the peer reads the request, sends nothing and
    // holds the connection until the client leaves.
    ScriptedPeer peer(kPeerAddress, kPeerPort, {{{}, false}});
    QByteArray response = "stale";
    // Call fails, empties the stale response and closes the socket, which the peer sees as the
    // client leaving.
    EXPECT_FALSE(ClientAPI().Call(kRequest, response));
    EXPECT_TRUE(response.isEmpty());
    EXPECT_FALSE(ClientAPI().Active());
    peer.Finish();
    EXPECT_EQ(peer.ClientLeft(), std::vector<bool>{true});
    EXPECT_EQ(peer.Requests(), std::vector<QByteArray>{kRequest});
    EXPECT_EQ(LogCount(u"ClientSocket NEdostal korektní odpověď: "_s), 1);
    EXPECT_EQ(LogCount(u"Konec volání serverové aplikace"_s), 1);
}

TEST_F(Transport, ASplitAnswerIsReadWhole) {
    // A short first piece that is not yet a whole JSON value does not end the answer.
    const QByteArray answer = JsonAnswer(1300);
    // The first 600 bytes are not a whole JSON value, so the read waits for the remaining 700 that
    // follow 20 ms later; each piece is logged as a buffer, and the finished answer once.
    ScriptedPeer peer(kPeerAddress, kPeerPort,
                      {{{{0, answer.left(600)}, {20, answer.mid(600)}}, false}});
    QByteArray response;
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response, answer);
    EXPECT_TRUE(JsonValue::parse(cp1250::decode(response)));
    EXPECT_EQ(LogCount(u"Serverová aplikací vrací buffer: "_s), 2);
    EXPECT_EQ(LogCount(u"ClientSocket dostal korektní odpověď: "_s), 1);
}

TEST_F(Transport, AnAnswerInThreePiecesThenCloseIsReadWhole) {
    const QByteArray answer = JsonAnswer(3000);
    // Three pieces of 1000 bytes 30 ms apart, then the peer closes; the answer is whole only with
    // the last piece.
    ScriptedPeer peer(
        kPeerAddress, kPeerPort,
        {{{{0, answer.left(1000)}, {30, answer.mid(1000, 1000)}, {30, answer.mid(2000)}}, true}});
    QByteArray response;
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response.size(), 3000);
    EXPECT_EQ(response, answer);
}

TEST_F(Transport, AWholeAnswerEndsTheReadAtOnce) {
    // Bytes the server writes after a whole answer are not waited for.
    ScriptedPeer peer(kPeerAddress, kPeerPort,
                      {{{{0, R"({"status":true})"}, {150, R"({"late":1})"}}, false}});
    QByteArray response;
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    // Only the first value: the piece the peer sends 150 ms later is not part of the response.
    EXPECT_EQ(response, QByteArray(R"({"status":true})"));
}

TEST_F(Transport, ANonJsonAnswerIsReadUntilSilenceOrClose) {
    // Text that is never JSON: the first answer keeps the connection open, so its read ends on
    // silence after the 20 ms gap; the second ends when the peer closes. Both join their two
    // pieces.
    ScriptedPeer peer(kPeerAddress, kPeerPort,
                      {{{{0, "Service "}, {20, "unavailable"}}, false},
                       {{{0, "<html>"}, {20, "</html>"}}, true}});
    QByteArray response;
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response, QByteArray("Service unavailable"));
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response, QByteArray("<html></html>"));
}

TEST_F(Transport, APeerClosingMidAnswerLeavesWhatArrived) {
    ScriptedPeer peer(kPeerAddress, kPeerPort, {{{{0, R"({"status":tr)"}}, true}});
    QByteArray response;
    // A close ends the read even mid-value: Call still gives true, and the caller gets the
    // unparsable part.
    EXPECT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response, QByteArray(R"({"status":tr)"));
    EXPECT_FALSE(JsonValue::parse(cp1250::decode(response)));
}

TEST_F(Transport, AnOversizedAnswerIsRefused) {
    // 4096 bytes past 64 MiB that start with [ and never close it, so no whole value ends the read
    // before the size counts.
    QByteArray huge(64 * 1024 * 1024 + 4096, ' ');
    huge[0] = '[';
    ScriptedPeer peer(kPeerAddress, kPeerPort, {{{{0, huge}}, false}});
    QByteArray response;
    // Refused: false, an empty response and one log line, with none of the bytes logged as a
    // buffer.
    EXPECT_FALSE(ClientAPI().Call(kRequest, response));
    EXPECT_TRUE(response.isEmpty());
    EXPECT_EQ(LogCount(u"nelze ji přijmout"_s), 1);
    // Refused before any of it reached the log.
    EXPECT_EQ(LogCount(u"Serverová aplikací vrací buffer: "_s), 0);
}

TEST_F(Transport, ACutAtTheFirstZeroByteOfAChunk) {
    // Twelve bytes with a zero at index 7: the response keeps the 7 bytes before it and drops the
    // rest.
    ScriptedPeer peer(kPeerAddress, kPeerPort, {{{{0, QByteArray("{\"a\":1}\0junk", 12)}}, true}});
    QByteArray response;
    ASSERT_TRUE(ClientAPI().Call(kRequest, response));
    EXPECT_EQ(response, QByteArray(R"({"a":1})"));
}

TEST_F(Transport, ASendThePeerResetsIsLoggedAsASend) {
    // A raw listener on another loopback address, so the peer can reset the connection instead of
    // answering.
    RawListener listener("127.0.0.35", kPeerPort, 4);
    ASSERT_TRUE(listener.Listening());
    std::thread peer([&listener] {
        // Accepts within 5 s, waits until request bytes arrive, then resets the connection while
        // the client is still writing.
        const int connection = listener.Accept(5000);
        RawListener::WaitForData(connection, 5000); // the client is sending by now
        RawListener::Reset(connection);
    });
    ClientAPI().SetServerIP(u"127.0.0.35"_s);
    QByteArray response;
    // Far more than the socket buffers take, so the write is still going on at the reset.
    EXPECT_FALSE(ClientAPI().Call(QByteArray(32 * 1024 * 1024, ' '), response));
    peer.join();
    // The reset is logged once as ErrorEvent 1 and never as ErrorEvent 2.
    EXPECT_EQ(LogCount(u", ErrorEvent:1"_s), 1);
    EXPECT_EQ(LogCount(u", ErrorEvent:2"_s), 0);
}

TEST_F(Transport, NobodyListeningIsLoggedAndFalse) {
    ClientAPI().SetServerIP(u"127.0.0.32"_s);
    QByteArray response = "stale";
    // With nobody listening, Call fails, empties the response, and logs both connect messages and
    // ErrorEvent 3 once each; a later Open fails too.
    EXPECT_FALSE(ClientAPI().Call(kRequest, response));
    EXPECT_TRUE(response.isEmpty());
    EXPECT_EQ(LogCount(u"Nepodařilo se mi připojit se k serveru"_s), 1);
    EXPECT_EQ(LogCount(u"Nelze se připojit k serveru"_s), 1);
    EXPECT_EQ(LogCount(u", ErrorEvent:3"_s), 1);
    EXPECT_FALSE(ClientAPI().Open());
}

TEST_F(Transport, SendsUtf8OfTheCodePageTextAndHidesSecretsInTheLog) {
    const QString request =
        uR"({"api_login":"bar","api_app_key":"tajný-klíč","password":"1234","name":"č"})"_s;
    ScriptedPeer peer(
        kPeerAddress, kPeerPort,
        {ScriptedPeer::Whole(cp1250::encode(uR"({"status":true,"pin":"4321","name":"Eva"})"))});
    QByteArray response;
    // The request is handed over as code-page bytes; the peer must receive the same text as UTF-8.
    ASSERT_TRUE(ClientAPI().Call(cp1250::encode(request), response));
    peer.Finish();
    ASSERT_EQ(peer.Requests().size(), 1u);
    EXPECT_EQ(peer.Requests()[0], request.toUtf8());
    EXPECT_TRUE(peer.Requests()[0].contains("\xC4\x8D")); // "č" as its two UTF-8 bytes

    // Only the secret values are masked as ***: api_app_key and password in the request, pin in
    // the answer; the name stays readable.
    const QString log = ReadLogLines().join(u'\n');
    EXPECT_FALSE(log.contains(u"tajný-klíč"));
    EXPECT_FALSE(log.contains(u"1234"));
    EXPECT_FALSE(log.contains(u"4321"));
    EXPECT_TRUE(log.contains(uR"("api_app_key":"***","password":"***","name":"č")"));
    EXPECT_TRUE(log.contains(uR"("pin":"***","name":"Eva")"));
}

TEST_F(Transport, InactivityCountsFromTheLastCall) {
    TClientAPI api;
    // A new API whose inactivity was never cleared counts none.
    EXPECT_FALSE(api.IsToLongInactivity());
    EXPECT_EQ(api.HowLongInactivity(), 0);
    Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(12, 0, 0));
    // Inactivity counts from this fixed moment.
    api.ClearInactivity();
    Clock::Advance(300);
    EXPECT_FALSE(api.IsToLongInactivity());
    // HowLongInactivity is in days: 300 s is 300/86400 of a day, times 1440 gives 5 minutes, which
    // is not yet too long; one more second is.
    EXPECT_NEAR(api.HowLongInactivity() * 1440, 5.0, 1e-6);
    Clock::Advance(1);
    EXPECT_TRUE(api.IsToLongInactivity());
}

TEST_F(Transport, LastActivityIsSetWhateverTheOutcome) {
    Clock::SetFixed(EncodeDate(2025, 3, 7) + EncodeTime(12, 0, 0));
    ClientAPI().SetServerIP(u"127.0.0.32"_s);
    QByteArray response;
    EXPECT_FALSE(ClientAPI().Call(kRequest, response));
    // Even a failed call sets the last activity to the fixed now.
    EXPECT_EQ(ClientAPI().GetLastActivity(), Clock::Now());
}

// A peer that sends a byte every 50 ms never lets the 250 ms silence end the answer (a busy
// machine may hold a piece back by 200 ms without ending it): the call's own limit does, as
// an error, keeping what arrived.
TEST_F(Transport, ATricklingPeerIsCutOffAtTheCallLimit) {
    ScriptedPeer::Answer trickle{{{0, R"({"status":true,"pad":")"}}, false};
    // Enough 50 ms pieces to outlast the call limit by 2 s; a 30000 ms limit would give 640.
    const int pieces = (TClientAPI::kCallLimitMs + 2000) / 50;
    for (int i = 0; i < pieces; ++i)
        trickle.pieces.push_back({50, "x"});
    ScriptedPeer peer(kPeerAddress, kPeerPort, {trickle});
    QByteArray response;
    EXPECT_FALSE(ClientAPI().Call(kRequest, response));
    // The response keeps the 22-byte head and some x's, fewer than were scripted, since the limit
    // cut the read.
    EXPECT_TRUE(response.startsWith(R"({"status":true,"pad":"x)"));
    EXPECT_LT(response.size(), 22 + pieces);
    // The limit is logged as its own error, and the call error once; the socket ends closed.
    EXPECT_EQ(LogCount(u"nedorazila celá do 30 s"_s), 1);
    EXPECT_EQ(LogCount(u"ClientSocket nedostal koresktní odpověď! Došlo k nějaké chybě!"_s), 1);
    EXPECT_FALSE(ClientAPI().Active());
}

// The closed orders' list asks from a worker thread while the user-interface thread's timers
// go on asking: each request has the socket to itself, and every answer reaches its caller.
TEST_F(Transport, CallsOfTwoThreadsTakeTurnsOnTheOneSocket) {
    constexpr int kEach = 15;
    // One whole answer for each of the 30 calls, served in the order the requests arrive.
    std::vector<ScriptedPeer::Answer> answers(2 * kEach, ScriptedPeer::Whole(R"({"status":true})"));
    ScriptedPeer peer(kPeerAddress, kPeerPort, answers);
    std::atomic<int> answered = 0;
    const auto caller = [&answered](char aThread) {
        for (int i = 0; i < kEach; ++i) {
            QByteArray response;
            // Each request names its thread and index, e.g. caller w3, so two requests mixed on
            // the socket would not parse.
            const QByteArray request = R"({"method":"Desks","caller":")" + QByteArray(1, aThread) +
                                       QByteArray::number(i) + R"("})";
            if (ClientAPI().Call(request, response) && response == R"({"status":true})")
                ++answered;
        }
    };
    std::thread worker(caller, 'w');
    caller('u');
    worker.join();
    peer.Finish();
    // Every call got the answer meant for it, and each of the 30 requests the peer read is one
    // whole JSON value.
    EXPECT_EQ(2 * kEach, answered.load());
    std::vector<QByteArray> requests = peer.Requests();
    ASSERT_EQ(size_t(2 * kEach), requests.size());
    for (const QByteArray& request : requests)
        EXPECT_TRUE(JsonValue::parse(QString::fromUtf8(request))) << request.toStdString();
}
