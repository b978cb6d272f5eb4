#pragma once

#include "protocol/ErrorCodes.h"

#include <QByteArray>
#include <QString>
#include <functional>

class Database;
class JsonValue;

// Answers one request: parses it, checks the caller, runs the method's handler in one
// transaction and encodes the answer. Never throws; every failure is a refusal.
class Dispatcher {
public:
    // Receives the new content of every desk a committed request changed.
    using DeskNotifier = std::function<void(int deskId, const QByteArray& message)>;

    // Told the address of every caller whose request was accepted.
    using CallerAccepted = std::function<void(const QString& peer)>;

    Dispatcher(Database& aDatabase, DeskNotifier aNotifier, CallerAccepted aAccepted = {});

    // aPeer is the caller's address as the log writes it.
    QByteArray handle(const QByteArray& requestBytes, const QString& aPeer);

    static QByteArray refusal(ErrorCode code, const QString& message);

private:
    QByteArray run(const JsonValue& request, const QString& aPeer, QString& method);
    void authorize(const JsonValue& request, bool aRegistering) const;
    void notify(const std::vector<int>& deskIds);

    Database& fDatabase;
    DeskNotifier fNotifier;
    CallerAccepted fAccepted;
};
