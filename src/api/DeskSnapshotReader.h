#pragma once

#include "data/JsonValue.h"
#include "orders/bill/DeskSnapshot.h"

// The "error_code" of a request refused because the desk changed since the revision the
// terminal showed; the refusal carries the desk's current content.
constexpr int kDeskChangedCode = 1040;

// A desk's content in an answer: "items", "discounts", "note" and "revision" as
// "ListProductsInDesk" gives them. Items and discounts that fail to read are left out.
TDeskSnapshot ReadDeskSnapshot(const JsonValue& aAnswer);
// The revision in an answer, kUnknownRevision without one.
int ReadRevision(const JsonValue& aAnswer);
