/*
 * Keeps the kitchen display's tickets for each station in fStore and changes them when the sent
 * items arrive or the cook acts. accept splits one send into a new ticket for each station, and a
 * negative count cancels units already on screen. act loads one ticket, applies a bump, undo,
 * recall or acknowledge to it, and saves it. snapshot lists a station's recent tickets with its
 * last event number. Every change ends in save, which writes the rows, appends the ticket's JSON
 * as an event and records the station in fChangedStations. Tickets that end up done are added to
 * fFinished, and fNow is the moment every change is stamped with.
 */
#include "kitchen/KitchenBoard.h"

#include "kitchen/TicketJson.h"

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace {

// Nothing left to make of it: every unit was cancelled.
bool gone(const DisplayItemRow& item) {
    // For example, count 2 with 2 cancelled is gone, and count 2 with 1 cancelled is not.
    return item.cancelled >= item.count;
}

// While any item has cancelSeen false, bump refuses the ticket until it is acknowledged.
bool waitingForAcknowledge(const std::vector<DisplayItemRow>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const DisplayItemRow& item) { return !item.cancelSeen; });
}

// Add-ons are left out of the check and follow their item. Each other item must be bumped or
// cancelled whole.
bool allDone(const std::vector<DisplayItemRow>& items) {
    return std::all_of(items.begin(), items.end(), [](const DisplayItemRow& item) {
        return item.addon || gone(item) || item.bumpedAt != 0;
    });
}

// The item and the add-ons that follow it.
template <class Apply>
void withAddons(std::vector<DisplayItemRow>& items, int itemId, Apply apply) {
    // Throws when the id is not on the ticket. The add-ons are found by position: the run of addon
    // rows directly after the item, up to the first non-addon row.
    auto item = std::find_if(items.begin(), items.end(),
                             [itemId](const DisplayItemRow& i) { return i.id == itemId; });
    if (item == items.end())
        throw BoardError(u"Položka na lístku není"_s);
    apply(*item);
    for (++item; item != items.end() && item->addon; ++item)
        apply(*item);
}

// A sent item as its ticket shows it, at the given place on the ticket.
DisplayItemRow shownItem(const SentItem& aItem, int aTicketId, int aPosition) {
    DisplayItemRow row;
    row.ticketId = aTicketId;
    row.position = aPosition;
    row.course = aItem.course;
    row.productId = aItem.productId;
    row.name = aItem.name;
    row.note = aItem.note;
    row.half = aItem.half;
    row.addon = aItem.addon;
    row.count = aItem.count;
    return row;
}

} // namespace

QStringList KitchenBoard::accept(const Send& aSend, const std::vector<SentItem>& aItems,
                                 const StationOf& aStationOf) {
    QStringList stations;
    std::map<QString, Ticket> fresh;
    for (const SentItem& item : aItems) {
        // An add-on goes to the station of the item sent just before it, even if its own product
        // maps elsewhere. Only the first item, or a non-addon, asks aStationOf.
        const QString station =
            item.addon && !stations.isEmpty() ? stations.last() : aStationOf(item.productId);
        // One entry is kept for each sent item, including cancellations and zero counts, so the
        // list pairs with aItems by index.
        stations << station;
        // Negative add-ons cancel nothing themselves; the check below skips them.
        if (item.count < 0 && !item.addon)
            cancel(station, aSend, item);
        if (item.count <= 0)
            continue;
        // At most one fresh ticket for each station per send; it is made when the first positive
        // item for that station arrives.
        auto [ticket, made] = fresh.try_emplace(station);
        if (made)
            ticket->second.row = newTicket(station, aSend);
        // Positions start at 1 and follow the arrival order on that ticket.
        DisplayItemRow row =
            shownItem(item, ticket->second.row.id, int(ticket->second.items.size()) + 1);
        fStore.insertItem(row);
        ticket->second.items.push_back(row);
    }
    // Fresh tickets are saved only after all their items are in, so each event carries the full
    // ticket.
    for (const auto& [station, ticket] : fresh)
        save(ticket);
    return stations;
}

void KitchenBoard::act(Action aAction, const QString& aStation, int aTicketId, int aItemId) {
    Ticket ticket = load(aTicketId);
    // A ticket of another station is reported as missing, the same as an unknown id.
    if (ticket.row.station != aStation)
        throw BoardError(u"Lístek "_s + QString::number(aTicketId) + u" neexistuje"_s);
    switch (aAction) {
    case Action::Bump:
        bump(ticket, aItemId);
        break;
    case Action::Undo:
        undo(ticket, aItemId);
        break;
    case Action::Recall:
        recall(ticket);
        break;
    case Action::Acknowledge:
        if (!waitingForAcknowledge(ticket.items))
            throw BoardError(u"Na lístku není nepotvrzené storno"_s);
        for (DisplayItemRow& item : ticket.items)
            item.cancelSeen = true;
        // A ticket cancelled whole has nothing left to make.
        if (std::all_of(ticket.items.begin(), ticket.items.end(), gone))
            ticket.row.bumpedAt = fNow;
        break;
    }
    save(ticket);
}

JsonValue KitchenBoard::snapshot(const QString& aStation) const {
    JsonValue tickets = JsonValue::array();
    // TDateTime counts in days, so the recall window in seconds is divided by kSecondsPerDay to
    // give the earliest moment passed to the store.
    for (const DisplayTicketRow& row :
         fStore.tickets(aStation, fNow - kRecallSeconds / kSecondsPerDay))
        tickets.append(TicketJson(row, fStore.items(row.id)));
    JsonValue o = JsonValue::object();
    o.add(u"seq"_s, JsonValue::number(QString::number(fStore.lastSeq(aStation))));
    o.add(u"tickets"_s, std::move(tickets));
    return o;
}

KitchenBoard::Ticket KitchenBoard::load(int aTicketId) const {
    const std::optional<DisplayTicketRow> row = fStore.ticket(aTicketId);
    if (!row)
        throw BoardError(u"Lístek "_s + QString::number(aTicketId) + u" neexistuje"_s);
    return {*row, fStore.items(aTicketId)};
}

void KitchenBoard::save(const Ticket& aTicket) {
    fStore.updateTicket(aTicket.row);
    for (const DisplayItemRow& item : aTicket.items)
        fStore.updateItem(item);
    // Each save appends a whole ticket event, even when only one item changed.
    fStore.appendEvent(aTicket.row.station, TicketJson(aTicket.row, aTicket.items).toJson(), fNow);
    if (!fChangedStations.contains(aTicket.row.station))
        fChangedStations << aTicket.row.station;
}

DisplayTicketRow KitchenBoard::newTicket(const QString& aStation, const Send& aSend) {
    DisplayTicketRow row;
    row.station = aStation;
    row.deskName = aSend.deskName;
    row.waiter = aSend.waiter;
    row.deviceId = aSend.deviceId;
    row.sentAt = fNow;
    fStore.insertTicket(row);
    return row;
}

// The newest units of the desk's product are cancelled first; a bumped ticket comes back so
// that the cook sees it. Units the display never had get a ticket of their own.
void KitchenBoard::cancel(const QString& aStation, const Send& aSend, const SentItem& aItem) {
    // left is the number of units still to cancel, as a positive number. For example, -3 against
    // shown rows with 2 and with 5-4 units left takes 2 and then 1.
    Extended left = -aItem.count;
    for (const DisplayItemRow& shown :
         fStore.itemsOfDesk(aStation, aSend.deskName, aItem.productId, aItem.half)) {
        if (left <= 0)
            break;
        // A row matches only with the same note and with units still to make.
        if (shown.note != aItem.note || gone(shown))
            continue;
        const Extended taken = std::min(left, shown.count - shown.cancelled);
        Ticket ticket = load(shown.ticketId);
        // The item and its add-ons are marked unseen and unbumped, and the ticket itself is
        // unbumped too, so it returns to the screen and cannot be bumped until it is acknowledged.
        withAddons(ticket.items, shown.id, [&](DisplayItemRow& item) {
            if (item.id == shown.id)
                item.cancelled += taken;
            item.cancelSeen = false;
            item.bumpedAt = 0;
        });
        ticket.row.bumpedAt = 0;
        save(ticket);
        left -= taken;
    }
    if (left <= 0)
        return;
    // The remaining units get a ticket with one fully cancelled row, so the cook still has to
    // acknowledge them.
    Ticket ticket{newTicket(aStation, aSend), {}};
    DisplayItemRow row = shownItem(aItem, ticket.row.id, 1);
    row.count = left;
    row.cancelled = left;
    row.cancelSeen = false;
    fStore.insertItem(row);
    ticket.items.push_back(row);
    save(ticket);
}

void KitchenBoard::bump(Ticket& aTicket, int aItemId) {
    if (waitingForAcknowledge(aTicket.items))
        throw BoardError(u"Nejdříve potvrďte storno"_s);
    if (aTicket.row.bumpedAt != 0)
        throw BoardError(u"Lístek už je hotový"_s);
    // An id of 0 bumps the whole ticket without touching its items.
    if (aItemId == 0) {
        aTicket.row.bumpedAt = fNow;
        fFinished.push_back(aTicket.row);
        return;
    }
    withAddons(aTicket.items, aItemId, [&](DisplayItemRow& item) {
        // Only the named item is checked for an earlier bump; its add-ons are stamped again
        // regardless.
        if (item.id == aItemId && item.bumpedAt != 0)
            throw BoardError(u"Položka už je hotová"_s);
        item.bumpedAt = fNow;
    });
    // Bumping the last open item finishes the ticket on its own.
    markFinishedWhenDone(aTicket);
}

void KitchenBoard::markFinishedWhenDone(Ticket& aTicket) {
    if (!allDone(aTicket.items))
        return;
    aTicket.row.bumpedAt = fNow;
    fFinished.push_back(aTicket.row);
}

void KitchenBoard::undo(Ticket& aTicket, int aItemId) {
    const QString tooLate = u"Vrátit jde jen do %1 s, starší lístek odvolejte"_s.arg(kUndoSeconds);
    if (aItemId == 0) {
        if (aTicket.row.bumpedAt == 0)
            throw BoardError(u"Lístek není hotový"_s);
        if (!withinSeconds(aTicket.row.bumpedAt, kUndoSeconds))
            throw BoardError(tooLate);
        // Undoing the whole ticket clears only the ticket's bumpedAt, and its items stay bumped.
        aTicket.row.bumpedAt = 0;
        return;
    }
    withAddons(aTicket.items, aItemId, [&](DisplayItemRow& item) {
        if (item.id == aItemId && item.bumpedAt == 0)
            throw BoardError(u"Položka není hotová"_s);
        if (item.id == aItemId && !withinSeconds(item.bumpedAt, kUndoSeconds))
            throw BoardError(tooLate);
        item.bumpedAt = 0;
    });
    // Undoing an item also reopens its ticket, since the ticket can no longer be done.
    aTicket.row.bumpedAt = 0;
}

void KitchenBoard::recall(Ticket& aTicket) {
    if (aTicket.row.bumpedAt == 0)
        throw BoardError(u"Lístek je na obrazovce"_s);
    if (!withinSeconds(aTicket.row.bumpedAt, kRecallSeconds))
        throw BoardError(u"Odvolat jde jen lístek z poslední hodiny"_s);
    aTicket.row.bumpedAt = 0;
    // Unlike undo, a recall clears every item's bump and is counted.
    ++aTicket.row.recalls;
    for (DisplayItemRow& item : aTicket.items)
        item.bumpedAt = 0;
}

bool KitchenBoard::withinSeconds(TDateTime aMoment, double aSeconds) const {
    // The difference is in days, so it is scaled to seconds. The 1e-3 slack lets a bump exactly at
    // the limit pass, for example 30 s against a 30 s limit.
    return (fNow - aMoment) * kSecondsPerDay <= aSeconds + 1e-3;
}
