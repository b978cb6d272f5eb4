/*
 * Turns a display ticket and its items into the JSON object the display pages read. Integers and
 * counts are written as number text, and moments as epoch milliseconds.
 */
#include "kitchen/TicketJson.h"

using namespace Qt::Literals::StringLiterals;

namespace {

JsonValue number(qint64 value) {
    return JsonValue::number(QString::number(value));
}

JsonValue moment(TDateTime value) {
    // A zero moment means the event has not happened yet, as with a ticket that is not bumped, and
    // it becomes null.
    return value == 0 ? JsonValue::null() : number(DisplayMoment(value));
}

JsonValue count(Extended value) {
    // Counts, including cancelled units, go through double to be written as number text.
    return JsonValue::number(QString::number(static_cast<double>(value)));
}

JsonValue itemJson(const DisplayItemRow& item) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, number(item.id));
    o.add(u"course"_s, number(item.course));
    o.add(u"name"_s, item.name);
    o.add(u"note"_s, item.note);
    o.add(u"half"_s, JsonValue::boolean(item.half));
    o.add(u"addon"_s, JsonValue::boolean(item.addon));
    o.add(u"count"_s, count(item.count));
    o.add(u"cancelled"_s, count(item.cancelled));
    o.add(u"cancelSeen"_s, JsonValue::boolean(item.cancelSeen));
    o.add(u"bumped"_s, moment(item.bumpedAt));
    return o;
}

} // namespace

qint64 DisplayMoment(TDateTime aMoment) {
    // Converts through the QDateTime that FromDateTime returns, so the value is milliseconds since
    // the Unix epoch.
    return FromDateTime(aMoment).toMSecsSinceEpoch();
}

JsonValue TicketJson(const DisplayTicketRow& aTicket, const std::vector<DisplayItemRow>& aItems) {
    JsonValue o = JsonValue::object();
    o.add(u"id"_s, number(aTicket.id));
    o.add(u"number"_s, number(aTicket.number));
    o.add(u"table"_s, aTicket.deskName);
    o.add(u"waiter"_s, aTicket.waiter);
    o.add(u"sent"_s, moment(aTicket.sentAt));
    o.add(u"bumped"_s, moment(aTicket.bumpedAt));
    o.add(u"recalls"_s, number(aTicket.recalls));
    JsonValue items = JsonValue::array();
    // Items keep the order the caller passed them in.
    for (const DisplayItemRow& item : aItems)
        items.append(itemJson(item));
    o.add(u"items"_s, std::move(items));
    return o;
}
