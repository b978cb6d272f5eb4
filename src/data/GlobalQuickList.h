#pragma once

#include <QString>

// Short texts kept in one text: ";" first, then each item followed by ";".
int QuickListCount(const QString& aList);
QString QuickListGetItem(const QString& aList, int aIndex);
bool QuickListFindItem(const QString& aList, const QString& aItem);
void QuickListAddItem(QString& aList, const QString& aItem);
