#include "records/DataUser.h"

#include "data/JsonRead.h"
#include "records/ReadErrorReport.h"
#include "records/RecordHooks.h"

using namespace Qt::StringLiterals;

namespace {
// Set once the signed-in user is built: its own construction refreshes the label too,
// and must then see no user yet.
TDataUser* gLogedUser = nullptr;
} // namespace

TDataUser::TDataUser() {
    ClearData();
    TableName = QStringLiteral("users");
}

void TDataUser::ClearData() {
    TData::ClearData();
    Name.clear();
    Pin = 0;
    IsManager = false;
    Chip.clear();
    RefreshLogedUser();
}

void TDataUser::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* user = dynamic_cast<const TDataUser*>(aData)) {
        Name = user->Name;
        Pin = user->Pin;
        IsManager = user->IsManager;
        Chip = user->Chip;
    }
    RefreshLogedUser();
}

std::unique_ptr<TData> TDataUser::Clone() const {
    return CloneAs(*this);
}

bool TDataUser::Assign(const JsonValue& aJsonValue) {
    const bool read = json::ReadPairs(
        *this, aJsonValue,
        [this](QStringView key, const JsonValue& value) {
            if (key == u"bar_user_id"_s)
                ID = json::Int(value);
            else if (key == u"name"_s)
                Name = value.text();
            else if (key == u"chip"_s)
                Chip = value.text();
            else if (key == u"pin"_s)
                json::IntIfValid(value, Pin);
            else if (key == u"is_manager"_s)
                IsManager = json::IsOneOrTrue(value);
        },
        [&aJsonValue](const std::exception& error) {
            ReportReadError(error,
                            QStringLiteral("Při načtení dat uživatele z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    if (!read)
        return false;
    Exists = ID != 0;
    RefreshLogedUser();
    return Exists;
}

TDataUser& GetUser() {
    static const std::unique_ptr<TDataUser> user = [] {
        auto created = std::make_unique<TDataUser>();
        gLogedUser = created.get();
        return created;
    }();
    return *user;
}

void RefreshLogedUser() {
    RecordHooks::TLogedUserView view;
    if (gLogedUser && !gLogedUser->Name.isEmpty()) {
        view.Label = gLogedUser->Name;
        view.LogoutVisible = gLogedUser->Exists;
        view.IsManager = gLogedUser->IsManager;
    } else {
        view.Label = QStringLiteral("Přihlášený uživatel");
    }
    RecordHooks::RefreshLogedUserView(view);
}
