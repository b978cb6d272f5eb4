#pragma once

#include "data/JsonValue.h"
#include "model/Records.h"
#include "storage/AccessStore.h"

class DeskStore;
class RequestContext;

// The desk's total to pay in whole crowns.
Extended DeskSum(const DeskStore& store, int deskId);

// Recomputes the amounts of the desk's discounts from its current items.
void RefreshDeskDiscounts(DeskStore& store, int deskId);

// The "ListProductsInDesk" answer for a desk with its revision; a notification also names the
// desk.
JsonValue DeskContentAnswer(const DeskStore& store, const DeskRow& desk, bool withDeskName);

// A request that says which revision of the desk its sender showed ("revision") is refused
// when the desk has changed since, with the desk's current content; one that says nothing
// is served as before revisions existed.
void RequireRevision(const RequestContext& context, const DeskStore& store, const DeskRow& desk,
                     QStringView key = u"revision");

// The desk's content changed: a new revision, written with the desk, and a notification to
// the terminals once the request is committed.
void CommitDeskChange(RequestContext& context, DeskStore& store, DeskRow& desk);

// The desk of that id, or a refusal; an open one only when asked.
DeskRow RequireDesk(const DeskStore& store, int deskId, bool mustBeOpen);

// The user of that id, or a refusal.
UserRow RequireUser(const RequestContext& context, int userId);
