#include "api/ClientAPI.h"

#include "api/ClientRequestLoginUser.h"
#include "api/ClientRequestRegisterClient.h"
#include "api/DataModuleClientAPI.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Log.h"
#include "core/LogRedactor.h"
#include "core/SupportLibrary.h"
#include "data/JsonScanner.h"
#include "platform/Cp1250.h"

#include <QThread>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 kInactivityLimitMs = 5 * 60 * 1000;
const QString kReadFailed =
    QStringLiteral("ClientSocket nedostal koresktní odpověď! Došlo k nějaké chybě!");

qint64 Milliseconds(TDateTime span) {
    return std::llround(span * 86400000.0);
}

} // namespace

TClientAPI::TClientAPI() : fPort(GetDefaultLocalAPIPort()) {}

bool TClientAPI::Open() {
    if (!DataModuleClientAPI().ConnectClientSocket(fServerIP, fPort)) {
        QThread::yieldCurrentThread();
        Log(QStringLiteral("Nepodařilo se mi připojit se k serveru"));
        return false;
    }
    return Active();
}

void TClientAPI::Close() {
    DataModuleClientAPI().CloseClientSocket();
}

bool TClientAPI::Active() const {
    return DataModuleClientAPI().ClientSocketConnected();
}

bool TClientAPI::Call(const QByteArray& aRequestString, QByteArray& aResponseData) {
    const std::lock_guard lock(fCallLock);
    LogBatch logLines;
    aResponseData.clear();
    fLoggedAnswer.clear();
    Log(QStringLiteral("Volání serverové aplikace na ") + fServerIP + u':' +
        QString::number(fPort));
    Log(u"Obsah requestu: ", RedactSecrets(aRequestString));
    Log(QStringLiteral("Restart ClientSocketu"));
    // Connecting and waiting for the answer may take seconds: what led here is on disk first.
    LogBatch::Flush();
    Open();
    fLastActivity = Clock::Now();

    bool result = false;
    if (!Active()) {
        Log(QStringLiteral("Nelze se připojit k serveru"));
    } else {
        try {
            result = Exchange(DataModuleClientAPI().ClientSocket1(), aRequestString, aResponseData);
        } catch (const std::exception& error) {
            ReportCaughtError(QStringLiteral("Chyba komunikace: "), error);
            result = false;
        }
    }
    Close();
    Log(QStringLiteral("Konec volání serverové aplikace"));
    return result;
}

bool TClientAPI::Exchange(TBlockingClientSocket& aSocket, const QByteArray& aRequestString,
                          QByteArray& aResponseData) {
    auto& module = DataModuleClientAPI();
    bool result = false;
    const QDeadlineTimer limit(kCallLimitMs);

    module.SetOperation(TDataModuleClientAPI::SocketOperation::Send);
    const bool written = aSocket.SendAll(cp1250::decode(aRequestString).toUtf8(), kWriteTimeoutMs);
    if (written)
        module.SetOperation(TDataModuleClientAPI::SocketOperation::Receive);

    const auto firstData =
        written ? aSocket.WaitReadable(kFirstDataTimeoutMs) : TBlockingClientSocket::Wait::Failed;
    switch (firstData) {
    case TBlockingClientSocket::Wait::Failed:
        module.ClientSocket1Error();
        Log(kReadFailed);
        break;
    case TBlockingClientSocket::Wait::TimedOut:
        LogNoAnswer(aResponseData);
        break;
    case TBlockingClientSocket::Wait::Ready:
        result = ReadAnswer(aSocket, limit, aResponseData);
        break;
    }

    Log(QStringLiteral("Pokračujeme ..."));
    Log(QStringLiteral("Příprava uvolnění SockStreamu"));
    Log(QStringLiteral("Uvolnění SockStreamu"));
    return result;
}

// Reads until the bytes form one whole JSON value, the server closes, or 250 ms pass
// without data. A short first chunk alone does not end the answer: a server may write
// an answer in pieces. A peer that keeps trickling bytes is cut off at the call's limit.
// Each chunk's log line is written once the answer is known not to be over the size cap,
// so an oversized answer costs one line, not its size in log.
bool TClientAPI::ReadAnswer(TBlockingClientSocket& aSocket, const QDeadlineTimer& aLimit,
                            QByteArray& aResponseData) {
    if (!fReceiveBuffer)
        fReceiveBuffer = std::make_unique<char[]>(kBufferSize);
    char* const buffer = fReceiveBuffer.get();
    JsonScanner scanner;
    // Only the answer itself is held while it arrives; its log text, secrets hidden, is made
    // from it chunk by chunk once it is known not to be over the cap.
    std::vector<qsizetype> chunkEnds; // in aResponseData
    const auto logChunks = [&] {
        TLogRedactor redactor;
        qsizetype start = 0;
        for (const qsizetype end : chunkEnds) {
            const QByteArray shown =
                redactor.feed(QByteArrayView(aResponseData).sliced(start, end - start));
            Log(u"Serverová aplikací vrací buffer: ", QByteArrayView(shown));
            fLoggedAnswer += shown;
            start = end;
        }
    };
    const auto failed = [&](const QString& why) {
        logChunks();
        if (!why.isEmpty())
            Log(why);
        Log(kReadFailed);
        return false;
    };
    for (;;) {
        const qsizetype received = aSocket.Read(buffer, kBufferSize);
        if (received == 0)
            break;
        if (received < 0) {
            if (aLimit.hasExpired())
                return failed(QStringLiteral("Odpověď serverové aplikace nedorazila celá do %1 s")
                                  .arg(kCallLimitMs / 1000));
            const auto wait = aSocket.Failed() ? TBlockingClientSocket::Wait::Failed
                                               : aSocket.WaitReadable(int(std::min<qint64>(
                                                     kNextDataTimeoutMs, aLimit.remainingTime())));
            if (wait == TBlockingClientSocket::Wait::Ready)
                continue;
            if (wait == TBlockingClientSocket::Wait::Failed) {
                DataModuleClientAPI().ClientSocket1Error();
                return failed({});
            }
            if (aLimit.hasExpired())
                continue; // the limit, not silence, ended the wait
            break;
        }
        const QByteArrayView whole(buffer, received);
        const qsizetype zero = whole.indexOf('\0');
        const QByteArrayView chunk = zero >= 0 ? whole.first(zero) : whole;
        if (aResponseData.size() + chunk.size() > TDataModuleClientAPI::kMaxMessageSize) {
            Log(QStringLiteral(
                    "Odpověď serverové aplikace je větší než %1 bajtů, nelze ji přijmout")
                    .arg(TDataModuleClientAPI::kMaxMessageSize));
            aResponseData.clear();
            return false;
        }
        aResponseData += chunk;
        chunkEnds.push_back(aResponseData.size());
        scanner.feed(chunk);
        if (scanner.complete())
            break;
        if (aLimit.hasExpired())
            return failed(QStringLiteral("Odpověď serverové aplikace nedorazila celá do %1 s")
                              .arg(kCallLimitMs / 1000));
    }
    logChunks();
    // A server that closes without a word gave an empty answer: reading it fails and the
    // call ends as any unreadable answer does.
    Log(u"ClientSocket dostal korektní odpověď: ", QByteArrayView(fLoggedAnswer));
    return true;
}

void TClientAPI::LogNoAnswer(const QByteArray& aResponseData) {
    Log(u"ClientSocket NEdostal korektní odpověď: ", RedactSecrets(aResponseData));
}

bool TClientAPI::IsToLongInactivity() const {
    return fLastActivity > 1000 && Milliseconds(Clock::Now() - fLastActivity) > kInactivityLimitMs;
}

TDateTime TClientAPI::HowLongInactivity() const {
    return fLastActivity > 1000 ? Clock::Now() - fLastActivity : 0;
}

void TClientAPI::ClearInactivity() {
    fLastActivity = Clock::Now();
}

bool TClientAPI::OpenBroadcastSession() {
    auto& module = DataModuleClientAPI();
    try {
        return module.OpenBroadcast(module.ClientSocketAddress());
    } catch (const std::exception& error) {
        Log(ErrorMessage(error));
        QThread::yieldCurrentThread();
        return false;
    }
}

bool TClientAPI::BcastSocketActive() const {
    return DataModuleClientAPI().BroadcastActive();
}

bool TClientAPI::RegisterDevice(bool aDisplayError) {
    TClientRequestRegisterClient request(QStringLiteral("bar"), QString());
    if (!request.Execute())
        return false;
    if (!request.Response.Status && aDisplayError)
        Chyba(request.Response.ErrorMessage);
    return request.Response.Status;
}

bool TClientAPI::LoginUser(int aUserID, const QString& aPassword, bool aDisplayError) {
    TClientRequestLoginUser request(aUserID, aPassword);
    if (!request.Execute())
        return false;
    if (!request.Response.Status && aDisplayError)
        Chyba(request.Response.ErrorMessage);
    return request.Response.Status;
}

TClientAPI& ClientAPI() {
    static TClientAPI instance;
    return instance;
}

TClientAPI& BroadcastClientAPI() {
    static TClientAPI instance;
    return instance;
}
