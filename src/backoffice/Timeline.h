#pragma once

#include "core/DateTime.h"
#include "data/JsonValue.h"

#include <QString>
#include <memory>
#include <vector>

// One thing the staff did on this terminal.
struct TChange {
    QString action;
    int userID = 0;
    TDateTime Created = 0;
};

// What the staff did, kept until the timeline request has delivered it.
class TTimeline {
public:
    void Init();
    // Appends an entry with the signed-in user and the current moment.
    void Add(const QString& aText);
    JsonValue ToJson() const;

    bool IsEmpty() const { return data.empty(); }
    // The delivered entries are dropped; a new, empty list starts.
    void Clear() { data.clear(); }
    const std::vector<TChange>& Entries() const { return data; }

private:
    std::vector<TChange> data;
    bool initialized = false;
};
