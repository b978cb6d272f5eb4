#pragma once

#include "core/ShortString.h"
#include "data/Data.h"
#include "data/JsonValue.h"

// A member of staff. Every change of any user record refreshes the signed-in user's
// label on the main window.
class TDataUser : public TData {
public:
    TDataUser();

    void ClearData() override;
    void Assign(const TData* aData) override;
    std::unique_ptr<TData> Clone() const override;
    bool Assign(const JsonValue& aJsonValue);

    ShortString<255> Name;
    int Pin = 0;
    bool IsManager = false;
    ShortString<255> Chip;
};

// The signed-in user, created blank on first use and kept for the whole run.
TDataUser& GetUser();

// Hands the main window the signed-in user's label text and whether the logout button
// shows.
void RefreshLogedUser();
