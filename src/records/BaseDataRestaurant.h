#pragma once

#include "core/DateTime.h"
#include "core/NumberText.h"
#include "core/ShortString.h"
#include "data/JsonValue.h"

#include <QString>

// What the server tells the terminal about the business it serves; filled from the
// "restaurant" object of each device registration.
class TBaseDataRestaurant {
public:
    struct TInvoices {
        ShortString<100> Name;
        ShortString<20> IC;
        ShortString<50> DIC;
        bool IsPayer = false;
    };

    struct TEET {
        bool Enabled = false;
        ShortString<100> Hash;
        TDateTime ValidTo = 0;
        int IDProvoz = 0;
        int IDPokl = 0;
    };

    struct TSoftwareVersions {
        ShortString<16> Bar;
        ShortString<16> Server;
    };

    static constexpr Extended kDefaultVatFull = 21;
    static constexpr Extended kDefaultVatReduced = 15;
    static constexpr Extended kDefaultVatReduced2 = 10;
    static constexpr Extended kDefaultVatReduced3 = 12;
    static constexpr Extended kDefaultVatNone = 0;

    virtual ~TBaseDataRestaurant() = default;

    // Texts empty, rates back to their defaults, blocks and map cleared.
    void ClearData();
    // Fills the record from the registration answer; on any error the record is
    // cleared and the result is false.
    bool Assign(const JsonValue& aJsonValue);

    ShortString<255> Hash;
    ShortString<100> Name;
    ShortString<100> City;
    ShortString<100> Street;
    ShortString<50> Phone;
    ShortString<100> WWW;
    ShortString<10> Zip;
    int DefaultCurrencyID = 0;
    Extended VatFull = 0;
    Extended VatReduced = 0;
    Extended VatReduced2 = 0;
    Extended VatReduced3 = 0;
    Extended VatNone = 0;
    TInvoices Invoices;
    TEET EET;
    TSoftwareVersions SoftwareVersions;
    QString Map;

private:
    void ResetVat();
    void ReadVat(const JsonValue& aJsonValue);
    void ReadInvoices(const JsonValue& aJsonValue);
    void ReadEET(const JsonValue& aJsonValue);
    void ReadSoftwareVersions(const JsonValue& aJsonValue);
    void ReadMap(const JsonValue& aJsonValue);
};
