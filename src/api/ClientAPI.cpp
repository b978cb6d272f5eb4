#include "api/ClientAPI.h"

#include "api/ClientRequestLoginUser.h"
#include "api/ClientRequestRegisterClient.h"
#include "api/DataModuleClientAPI.h"
#include "api/LogRedactor.h"
#include "core/Clock.h"
#include "core/Errors.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "data/JsonScanner.h"
#include "platform/Cp1250.h"

#include <QTcpSocket>
#include <QThread>
#include <cmath>

namespace {

constexpr qint64 kInactivityLimitMs = 5 * 60 * 1000;
const QString kReadFailed =
    QStringLiteral("ClientSocket nedostal koresktní odpověď! Došlo k nějaké chybě!");

qint64 Milliseconds(TDateTime span) {
    return std::llround(span * 86400000.0);
}

// A wait that ended for another reason than silence or the server's close.
bool IsFault(const QTcpSocket& aSocket) {
    const auto error = aSocket.error();
    return error != QAbstractSocket::SocketTimeoutError &&
           error != QAbstractSocket::RemoteHostClosedError &&
           error != QAbstractSocket::UnknownSocketError;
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
    aResponseData.clear();
    Log(QStringLiteral("Volání serverové aplikace na ") + fServerIP + u':' +
        QString::number(fPort));
    Log(u"Obsah requestu: ", RedactSecrets(aRequestString));
    Log(QStringLiteral("Restart ClientSocketu"));
    Open();
    fLastActivity = Clock::Now();

    bool result = false;
    if (!Active()) {
        Log(QStringLiteral("Nelze se připojit k serveru"));
    } else {
        try {
            result =
                Exchange(*DataModuleClientAPI().ClientSocket1(), aRequestString, aResponseData);
        } catch (const std::exception& error) {
            try {
                SaveErrorLog(ErrorReportText(error));
            } catch (const std::exception&) {
            }
            Log(QStringLiteral("Chyba komunikace: ") + ErrorMessage(error));
            result = false;
        }
    }
    Close();
    Log(QStringLiteral("Konec volání serverové aplikace"));
    return result;
}

bool TClientAPI::Exchange(QTcpSocket& aSocket, const QByteArray& aRequestString,
                          QByteArray& aResponseData) {
    auto& module = DataModuleClientAPI();
    bool result = false;

    module.SetOperation(TDataModuleClientAPI::SocketOperation::Send);
    aSocket.write(cp1250::decode(aRequestString).toUtf8());
    bool written = true;
    while (written && aSocket.bytesToWrite() > 0)
        written = aSocket.waitForBytesWritten(kWriteTimeoutMs);

    module.SetOperation(TDataModuleClientAPI::SocketOperation::Receive);
    if (!written) {
        Log(kReadFailed);
    } else if (aSocket.bytesAvailable() == 0 && !aSocket.waitForReadyRead(kFirstDataTimeoutMs)) {
        if (IsFault(aSocket))
            Log(kReadFailed);
        else
            Log(u"ClientSocket NEdostal korektní odpověď: ", RedactSecrets(aResponseData));
    } else {
        result = ReadAnswer(aSocket, aResponseData);
    }

    Log(QStringLiteral("Pokračujeme ..."));
    Log(QStringLiteral("Příprava uvolnění SockStreamu"));
    Log(QStringLiteral("Uvolnění SockStreamu"));
    return result;
}

// Reads until the bytes form one whole JSON value, the server closes, or 250 ms pass
// without data. A short first chunk alone does not end the answer: a server may write
// an answer in pieces.
bool TClientAPI::ReadAnswer(QTcpSocket& aSocket, QByteArray& aResponseData) {
    JsonScanner scanner;
    TLogRedactor redactor;
    for (;;) {
        QByteArray chunk = aSocket.read(kBufferSize);
        if (chunk.isEmpty()) {
            if (aSocket.state() == QAbstractSocket::ConnectedState &&
                aSocket.waitForReadyRead(kNextDataTimeoutMs))
                continue;
            if (aSocket.bytesAvailable() > 0)
                continue;
            if (IsFault(aSocket)) {
                Log(kReadFailed);
                return false;
            }
            break;
        }
        const qsizetype zero = chunk.indexOf('\0');
        if (zero >= 0)
            chunk.truncate(zero);
        aResponseData += chunk;
        Log(u"Serverová aplikací vrací buffer: ", redactor.feed(QByteArrayView(chunk)));
        if (aResponseData.size() > TDataModuleClientAPI::kMaxMessageSize) {
            Log(QStringLiteral(
                    "Odpověď serverové aplikace je větší než %1 bajtů, nelze ji přijmout")
                    .arg(TDataModuleClientAPI::kMaxMessageSize));
            aResponseData.clear();
            return false;
        }
        scanner.feed(chunk);
        if (scanner.complete())
            break;
    }
    Log(u"ClientSocket dostal korektní odpověď: ", RedactSecrets(aResponseData));
    return true;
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
