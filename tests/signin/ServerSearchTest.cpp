/*
 * Tests TServerSearch against a simulated loopback /24 installed through SetServerProbe, so each
 * probe lands in SimulatedNetwork::Probe instead of on the network. For each host, the simulated
 * network decides whether it answers, after how long, whether the probe throws, or whether a real
 * ConnectProbe is made. It also records every probed address and the highest number of probes
 * running at once. Search builds a search for a saved address and port, appends each address the
 * status callback reports to tested, asks stop whether to end, and keeps Stopped for the checks.
 */
#include "signin/login/ServerSearch.h"

#include "TestSupport.h"
#include "signin/login/ServerProbe.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <gtest/gtest.h>
#include <map>
#include <mutex>
#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// A /24 where the test decides which hosts answer and after how long; the others stay
// silent for silentMs. Hosts answering through a real socket stay on loopback.
class SimulatedNetwork {
public:
    // Hosts that answer, each with its delay in milliseconds; a host not listed stays silent for
    // silentMs and then reports no answer.
    std::map<QString, int> answerAfterMs;
    std::set<QString> failing;   // the probe itself raises an error
    std::set<QString> realHosts; // probed with a real connection
    int silentMs = 50;

    // Runs on several threads at once, so the probed list is guarded by fLock and the counters are
    // atomic.
    bool Probe(const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
        EXPECT_TRUE(aAddress.startsWith(u"127."_s)) << "not loopback: " << aAddress.toStdString();
        {
            std::lock_guard lock(fLock);
            fProbed.push_back(aAddress);
        }
        // Lock-free maximum: compare_exchange_weak reloads seen when it fails, so the loop retries
        // until the stored maximum is at least running. Example: a second concurrent probe with
        // maximum 1 raises it to 2.
        const int running = ++fRunning;
        int seen = fMaxRunning;
        while (running > seen && !fMaxRunning.compare_exchange_weak(seen, running)) {
        }
        // fRunning is decremented before throwing, because the throw skips the decrement at the
        // end.
        if (failing.count(aAddress)) {
            --fRunning;
            throw std::runtime_error("síť nedostupná");
        }
        bool answered = false;
        if (realHosts.count(aAddress)) {
            answered = ConnectProbe(aAddress, aPort, aCancel);
        } else {
            const auto found = answerAfterMs.find(aAddress);
            const int waitMs = found != answerAfterMs.end() ? found->second : silentMs;
            // Waits in 5 ms steps so a cancel ends the wait within about 5 ms; a 300 ms host takes
            // 60 steps.
            for (int waited = 0; waited < waitMs && !aCancel; waited += 5)
                QThread::msleep(5);
            // A listed host whose wait was cancelled counts as silent.
            answered = found != answerAfterMs.end() && !aCancel;
        }
        --fRunning;
        return answered;
    }

    // Returns a copy taken under the lock, so a caller can read while probes still append.
    std::vector<QString> Probed() {
        std::lock_guard lock(fLock);
        return fProbed;
    }
    int MaxRunning() const { return fMaxRunning; }

private:
    std::mutex fLock;
    std::vector<QString> fProbed;
    std::atomic_int fRunning{0};
    std::atomic_int fMaxRunning{0};
};

class ServerSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every probe the search makes goes through the simulated network; TearDown installs an
        // empty probe again.
        SetServerProbe([this](const QString& aAddress, int aPort, const std::atomic_bool& aCancel) {
            return network.Probe(aAddress, aPort, aCancel);
        });
    }
    void TearDown() override { SetServerProbe({}); }

    QStringList Search(const QString& aSaved, int aPort = 3333,
                       TServerSearch::TScope aScope = TServerSearch::TScope::SavedFirst) {
        // The stop callback reads the fixture's stop member on every call, so a test can replace
        // it before calling Search.
        TServerSearch search(aSaved, aPort,
                             {[this](const QString& aAddress) { tested.push_back(aAddress); },
                              [this] { return stop(); }},
                             aScope);
        auto found = search.Run();
        stopped = search.Stopped();
        return found;
    }

    static QString Host(int aNumber) { return u"127.0.0."_s + QString::number(aNumber); }

    ScopedWorkDir workDir;
    // Keeps the scan candidates on loopback, and the empty hint adds no candidate unless a test
    // sets its own.
    ScopedEnv prefix{"TAVERNICA_LAN_PREFIX", u"127.0.0."_s};
    ScopedEnv hint{"TAVERNICA_SERVER_HINT", QString()};
    SimulatedNetwork network;
    std::vector<QString> tested;
    std::function<bool()> stop = [] { return false; };
    bool stopped = false;
};

TEST_F(ServerSearchTest, AReachableSavedServerIsTheOnlyAddressTried) {
    // Host 2 also answers, yet only host 1 is probed: in SavedFirst scope a saved server that
    // answers ends the search.
    network.answerAfterMs[Host(1)] = 0;
    network.answerAfterMs[Host(2)] = 0;
    EXPECT_EQ(Search(Host(1)), QStringList{Host(1)});
    EXPECT_EQ(network.Probed(), std::vector<QString>{Host(1)});
}

// "Hledat server": the saved server answers, and every other one is listed beside it.
TEST_F(ServerSearchTest, ASearchTheUserAskedForListsEveryServerBesideTheSavedOne) {
    network.answerAfterMs[Host(1)] = 0;
    network.answerAfterMs[Host(2)] = 0;
    EXPECT_EQ(Search(Host(1), 3333, TServerSearch::TScope::Every), (QStringList{Host(1), Host(2)}));
}

// Without the saved address, every server that answers is found, in the order of the
// candidates, not of their answers: the user picks among them.
TEST_F(ServerSearchTest, EveryServerThatAnswersIsFoundInTheOrderOfTheCandidates) {
    // Host 77 answers 300 ms after hosts 1 and 9 but is still listed first, so the result keeps
    // candidate order rather than answer order.
    ScopedEnv serverHint("TAVERNICA_SERVER_HINT", Host(77));
    network.answerAfterMs[Host(77)] = 300; // the support library's address, second in order
    network.answerAfterMs[Host(1)] = 0;
    network.answerAfterMs[Host(9)] = 0;
    EXPECT_EQ(Search(Host(250)), (QStringList{Host(77), Host(1), Host(9)}));

    // Host 250 is saved but silent, yet it is still the first address reported to the status
    // callback.
    network.answerAfterMs = {{Host(5), 300}, {Host(9), 0}};
    EXPECT_EQ(Search(Host(250)), (QStringList{Host(5), Host(9)}));
    EXPECT_EQ(tested.front(), Host(250));
}

TEST_F(ServerSearchTest, FindsAServerAtTheEndOfANetworkWhoseOtherHostsNeverAnswer) {
    QTcpServer server;
    // Port 0 lets the system pick a free port, which is passed to the search below.
    ASSERT_TRUE(server.listen(QHostAddress(Host(200)), 0));
    // Only host 200 takes a real connection; every other host stays silent for a second, so a scan
    // of all of them depends on probes overlapping.
    network.realHosts = {Host(200)};
    network.silentMs = 1000;

    EXPECT_EQ(Search(Host(1), server.serverPort()), QStringList{Host(200)});

    const std::vector<QString> probed = network.Probed();
    const std::set<QString> probedSet(probed.begin(), probed.end());
    for (int host = 1; host < 200; ++host)
        EXPECT_TRUE(probedSet.count(Host(host))) << host;
    EXPECT_GT(network.MaxRunning(), 1); // hosts are probed at once
    // The status follows the candidates in order.
    ASSERT_GE(tested.size(), 3u);
    // The saved host 1 is reported once as the saved address and again as the first scan
    // candidate, before host 2.
    EXPECT_EQ(tested[0], Host(1));
    EXPECT_EQ(tested[1], Host(1));
    EXPECT_EQ(tested[2], Host(2));
    EXPECT_EQ(tested.back(), Host(255)) << "every host is asked: there may be more servers";
}

TEST_F(ServerSearchTest, AStopRequestEndsTheSearchWithoutAServer) {
    network.silentMs = 3000;
    network.answerAfterMs[Host(100)] = 0;
    // Stop turns true after two status reports, while the first batch still waits out its 3 s
    // silence; host 100 is never reached, and at most the saved probe plus one batch may have
    // started.
    stop = [this] { return tested.size() >= 2; }; // while the first batch is out
    EXPECT_TRUE(Search(Host(250)).isEmpty());
    EXPECT_TRUE(stopped);
    EXPECT_LE(network.Probed().size(), 1u + TServerSearch::kBatchSize);
}

TEST_F(ServerSearchTest, NoAnswerAnywhereIsNotFoundAndNotStopped) {
    network.silentMs = 0;
    // An empty saved address is not probed and silentMs 0 makes every host fail at once, so
    // exactly the 255 scan candidates are probed.
    EXPECT_TRUE(Search(QString()).isEmpty());
    EXPECT_FALSE(stopped);
    EXPECT_EQ(network.Probed().size(), 255u); // no empty saved address, no hint
}

TEST_F(ServerSearchTest, AProbeThatFailsIsLoggedAndTheSearchGoesOn) {
    // Host 1 throws both as the saved address and as a scan candidate, hence two error lines in
    // the log; the search still finds host 2.
    network.failing = {Host(1)};
    network.answerAfterMs[Host(2)] = 0;
    EXPECT_EQ(Search(Host(1)), QStringList{Host(2)});
    const QStringList log = ReadLogLines();
    EXPECT_TRUE(
        log.filter(u"Test spojení se serverovou aplikací skončil s chybou: síť nedostupná"_s)
            .size() == 2);
    EXPECT_EQ(log.filter(u"Test proběhl úspěšně, server odpovídá na adrese 127.0.0.2"_s).size(), 1);
}

// Only the listening address and port connect; another address, port 0, a port above 65535, an
// empty address and a raised cancel flag all give false.
TEST(ConnectProbeTest, AnswersOnlyForAListeningPort) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress(u"127.0.0.41"_s), 0));
    const int open = server.serverPort();
    std::atomic_bool cancel{false};
    EXPECT_TRUE(ConnectProbe(u"127.0.0.41"_s, open, cancel));
    EXPECT_FALSE(ConnectProbe(u"127.0.0.42"_s, open, cancel)); // nothing listens there
    EXPECT_FALSE(ConnectProbe(u"127.0.0.41"_s, 0, cancel));
    EXPECT_FALSE(ConnectProbe(u"127.0.0.41"_s, 70000, cancel));
    EXPECT_FALSE(ConnectProbe(QString(), open, cancel));
    cancel = true;
    EXPECT_FALSE(ConnectProbe(u"127.0.0.41"_s, open, cancel));
}

} // namespace
