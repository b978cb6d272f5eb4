/*
 * Joins every entry into one notice, each as its desk name, the time of its first unsent change
 * and its user name.
 */
#include "orders/journal/UnsentEntry.h"

QString UnsentNotice(const std::vector<TUnsentEntry>& aEntries, const QDateTime& aNow) {
    QStringList tables;
    for (const TUnsentEntry& entry : aEntries) {
        const QDateTime since = entry.Since.toLocalTime();
        // Both sides are compared as local dates. So a change made at 23:50 the day before shows
        // its day and month.
        const QString when = since.date() == aNow.toLocalTime().date()
                                 ? since.toString(QStringLiteral("HH:mm"))
                                 : since.toString(QStringLiteral("d. M. HH:mm"));
        tables << QStringLiteral("%1 (%2, %3)").arg(entry.DeskName, when, entry.UserName);
    }
    return QStringLiteral("Neodeslané změny: ") + tables.join(QStringLiteral(", "));
}
