#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

// Archives made for a test, hostile ones too: any name, any Unix mode (a link is mode
// 0120777 with its target as the data).
struct TZipEntry {
    QString Name;
    QByteArray Data;
    unsigned Mode = 0100644;
};

QByteArray MakeZip(const std::vector<TZipEntry>& aEntries);
