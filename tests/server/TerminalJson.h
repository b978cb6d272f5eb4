#pragma once

#include <QString>

// Items and discounts written as the terminal writes them into "CloseDesk".
QString ItemJson(int id, int productId, const QString& name, const QString& price,
                 const QString& count, const QString& discountType = {},
                 const QString& discount = QStringLiteral("0"), const QString& note = {});
QString DiscountJson(int id, const QString& discountType, const QString& discount);
QString CloseDeskPairs(const QString& deskId, const QString& items, const QString& discounts,
                       const QString& note);
