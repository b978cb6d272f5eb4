#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>

// Today's operation log in the log folder, kept open between lines. It is opened again when
// the day or the folder changes, or when the file has been removed (the monthly archiving
// packs and deletes it). Not thread-safe: the caller serialises.
class OperationLogFile {
public:
    OperationLogFile() = default;
    OperationLogFile(const OperationLogFile&) = delete;
    OperationLogFile& operator=(const OperationLogFile&) = delete;
    ~OperationLogFile();

    void Append(const QDate& aDay, QByteArrayView aLine);

private:
    bool IsCurrent(const QDate& aDay, const QString& aFolder) const;
    void Reopen(const QDate& aDay, const QString& aFolder);

    int fFile = -1;
    QDate fDay;
    QString fFolder;
};
