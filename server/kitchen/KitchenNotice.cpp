/*
 * Builds the till's "kitchen_done" notice from a finished ticket, giving its desk, device, station
 * and the distinct courses of its items.
 */
#include "kitchen/KitchenNotice.h"

#include <QStringList>

using namespace Qt::Literals::StringLiterals;

JsonValue KitchenDoneNotice(const DisplayTicketRow& aTicket,
                            const std::vector<DisplayItemRow>& aItems) {
    // Courses keep the order in which they first appear, without repeats, so items of courses 2,
    // 1, 2 give "2, 1".
    QStringList courses;
    for (const DisplayItemRow& item : aItems)
        if (!courses.contains(QString::number(item.course)))
            courses << QString::number(item.course);
    JsonValue done = JsonValue::object();
    done.add(u"device_id"_s, aTicket.deviceId);
    done.add(u"desk_name"_s, aTicket.deskName);
    done.add(u"courses"_s, courses.join(u", "_s));
    done.add(u"station"_s, aTicket.station);
    JsonValue notice = JsonValue::object();
    notice.add(u"kitchen_done"_s, std::move(done));
    return notice;
}
