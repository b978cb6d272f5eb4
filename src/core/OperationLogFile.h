#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>

// Today's operation log in the current directory, kept open between lines. It is opened
// again when the day or the current directory changes, or when the file has been removed
// (the monthly archiving packs and deletes it). Not thread-safe: the caller serialises.
class OperationLogFile {
public:
    OperationLogFile() = default;
    OperationLogFile(const OperationLogFile&) = delete;
    OperationLogFile& operator=(const OperationLogFile&) = delete;
    ~OperationLogFile();

    void Append(const QDate& aDay, QByteArrayView aLine);

private:
    bool IsCurrent(const QDate& aDay, QByteArrayView aFolder) const;
    void Reopen(const QDate& aDay, QByteArrayView aFolder);

    int fFile = -1;
    QDate fDay;
    QByteArray fFolder;
};
