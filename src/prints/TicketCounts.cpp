/*
 * Keeps the two ticket counters as integer local settings, one key for each kind, so Count,
 * Printed and Reset all go through the same two keys.
 */
#include "prints/TicketCounts.h"

#include "core/LocalSettings.h"

namespace TicketCounts {

namespace {

QString Key(TKind aKind) {
    return aKind == TKind::Kitchen ? QStringLiteral("KitchenTicketsPrinted")
                                   : QStringLiteral("OtherTicketsPrinted");
}

} // namespace

void Count(TKind aKind) {
    // Counts by reading the stored value and writing it back one higher; a missing setting starts
    // from 0.
    SetLocalSeting(Key(aKind), Printed(aKind) + 1);
}

int Printed(TKind aKind) {
    return GetLocalSeting(Key(aKind), 0);
}

void Reset() {
    SetLocalSeting(Key(TKind::Kitchen), 0);
    SetLocalSeting(Key(TKind::Other), 0);
}

} // namespace TicketCounts
