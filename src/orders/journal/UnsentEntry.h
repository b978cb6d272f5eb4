#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// What the journal keeps of one table whose changes the server has not yet taken.
struct TUnsentEntry {
    // The server the table is on (the identity it gives, else its address).
    QString ServerID;
    int DeskID = 0;
    QString DeskName;
    int UserID = 0;
    QString UserName;
    // The first change not yet taken; later changes keep it.
    QDateTime Since;
    // The waiter's operations on the bill (OperationsJson), played again on the table's
    // content when it is next opened.
    QString Operations;
};

// "Neodeslané změny: Stůl 8 (12:41, Petr Svoboda), …"; a day other than today is named.
QString UnsentNotice(const std::vector<TUnsentEntry>& aEntries, const QDateTime& aNow);
