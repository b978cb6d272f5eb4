/*
 * Builds a TDeskSnapshot from a server answer. Each of the two arrays goes through ReadInto, which
 * keeps only the records whose Assign succeeds. The note is taken as text when present, and the
 * revision comes from ReadRevision.
 */
#include "api/DeskSnapshotReader.h"

namespace {

template <class T> void ReadInto(TOwningList<T>& aList, const JsonValue* aArray) {
    if (!aArray || !aArray->isArray())
        return;
    for (const JsonValue& element : aArray->elements()) {
        auto record = std::make_unique<T>();
        if (record->Assign(element))
            aList.push_back(std::move(record));
    }
}

} // namespace

TDeskSnapshot ReadDeskSnapshot(const JsonValue& aAnswer) {
    TDeskSnapshot snapshot;
    ReadInto(snapshot.Items, aAnswer.find(u"items"));
    ReadInto(snapshot.Discounts, aAnswer.find(u"discounts"));
    if (const JsonValue* note = aAnswer.find(u"note"))
        snapshot.Note = note->text();
    snapshot.Revision = ReadRevision(aAnswer);
    return snapshot;
}

int ReadRevision(const JsonValue& aAnswer) {
    const JsonValue* revision = aAnswer.isObject() ? aAnswer.find(u"revision") : nullptr;
    bool ok = false;
    const int value = revision ? revision->text().toInt(&ok) : 0;
    // A revision must parse as a non-negative integer: "7" gives 7, while "-3", "abc" or a missing
    // key (ok stays false) give kUnknownRevision.
    return ok && value >= 0 ? value : kUnknownRevision;
}
