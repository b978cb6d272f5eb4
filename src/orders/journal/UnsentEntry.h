#pragma once

#include <QDateTime>
#include <QString>
#include <vector>

// What the journal keeps of one table whose changes the server has not yet taken.
struct TUnsentEntry {
    int DeskID = 0;
    QString DeskName;
    int UserID = 0;
    QString UserName;
    // The first change not yet taken; later changes keep it.
    QDateTime Since;
    // The bill as "CloseDesk" would send it (see UnsentContent).
    QString Content;
};

// "Neodeslané změny: stůl 8 (12:41, Petr Svoboda), …"; a day other than today is named.
QString UnsentNotice(const std::vector<TUnsentEntry>& aEntries, const QDateTime& aNow);
