/*
 * Reads staff records from JSON and keeps the main window's signed-in label in step. Clearing,
 * copying and reading any user record each end with a refresh built from the one signed-in user.
 * GetUser creates that user lazily and registers it only afterwards, so refreshes during its
 * construction show the default label.
 */
#include "records/DataUser.h"

#include "data/FieldTable.h"
#include "records/ReadErrorReport.h"
#include "records/RecordHooks.h"

namespace {
// Set once the signed-in user is built: its own construction refreshes the label too,
// and must then see no user yet.
TDataUser* gLogedUser = nullptr;

using F = fields::Of<TDataUser>;

constexpr fields::TField<TDataUser> kFields[] = {
    F::Field<&TDataUser::ID, fields::Int>(u"bar_user_id"),
    F::Field<&TDataUser::Name, fields::Text>(u"name"),
    F::Field<&TDataUser::Chip, fields::Text>(u"chip"),
    F::Field<&TDataUser::Pin, fields::IntIfValid>(u"pin"),
    F::Field<&TDataUser::IsManager, fields::OneOrTrue>(u"is_manager"),
};

} // namespace

TDataUser::TDataUser() {
    ClearData();
    TableName = QStringLiteral("users");
}

void TDataUser::ClearData() {
    TData::ClearData();
    fields::Clear(kFields, *this);
    // Any user record triggers this, not only the signed-in one, and the refresh always reads the
    // signed-in user.
    RefreshLogedUser();
}

void TDataUser::Assign(const TData* aData) {
    TData::Assign(aData);
    if (const auto* user = dynamic_cast<const TDataUser*>(aData))
        fields::Copy(kFields, *this, *user);
    RefreshLogedUser();
}

std::unique_ptr<TData> TDataUser::Clone() const {
    return CloneAs(*this);
}

bool TDataUser::Assign(const JsonValue& aJsonValue) {
    const bool read =
        fields::ReadPairs(kFields, *this, aJsonValue, [&aJsonValue](const std::exception& error) {
            ReportReadError(error,
                            QStringLiteral("Při načtení dat uživatele z JSONu došlo k chybě: "),
                            aJsonValue);
        });
    // A failed read returns before Exists changes and without a refresh, so the record keeps its
    // earlier flag.
    if (!read)
        return false;
    Exists = ID != 0;
    RefreshLogedUser();
    return Exists;
}

TDataUser& GetUser() {
    // The static unique_ptr keeps the user for the whole run, and the lambda runs only on the
    // first call.
    static const std::unique_ptr<TDataUser> user = [] {
        auto created = std::make_unique<TDataUser>();
        gLogedUser = created.get();
        return created;
    }();
    return *user;
}

void RefreshLogedUser() {
    RecordHooks::TLogedUserView view;
    // An empty name shows the generic label with logout hidden and no manager icon, even when
    // Exists is true. For example, a user read with id 5 and no name still shows the generic
    // label.
    if (gLogedUser && !gLogedUser->Name.isEmpty()) {
        view.Label = gLogedUser->Name;
        view.LogoutVisible = gLogedUser->Exists;
        view.IsManager = gLogedUser->IsManager;
    } else {
        view.Label = QStringLiteral("Přihlášený uživatel");
    }
    RecordHooks::RefreshLogedUserView(view);
}
