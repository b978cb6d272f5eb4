/*
 * Collects staff actions, each stamped with the signed-in user's ID and the current moment, and
 * renders them as a JSON array of objects with action, user_id and created fields.
 */
#include "backoffice/Timeline.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "records/DataUser.h"

void TTimeline::Init() {
    // Only the first call clears the list, so Add can call it every time without losing entries.
    if (initialized)
        return;
    data.clear();
    initialized = true;
}

void TTimeline::Add(const QString& aText) {
    Init();
    data.push_back({aText, GetUser().ID, Clock::Now()});
}

JsonValue TTimeline::ToJson() const {
    JsonValue array = JsonValue::array();
    for (const TChange& change : data) {
        JsonValue entry = JsonValue::object();
        entry.add(QStringLiteral("action"), change.action);
        entry.add(QStringLiteral("user_id"), QString::number(change.userID));
        entry.add(QStringLiteral("created"), DateTimeToISOStr(change.Created));
        array.append(std::move(entry));
    }
    return array;
}
