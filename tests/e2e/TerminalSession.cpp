/*
 * Helpers that drive the terminal's own request classes the way the till does, for the end-to-end
 * runs. UseServer points the requests at a server and sets the API login, and it comes before
 * SignIn, which registers the device and then logs the user in. Line builds a bill line from a
 * cached catalogue product, and DiscountPercent puts a percent discount on it. ExpectedTotal works
 * out independently the sum a bill should come to, so tests can compare it with the terminal's own
 * figure.
 */
#include "TerminalSession.h"

#include "api/ApiAccess.h"
#include "api/CatalogueDownload.h"
#include "api/ClientAPI.h"
#include "api/ClientRequestLoginUser.h"
#include "api/ClientRequestRegisterClient.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"

#include <algorithm>

namespace e2e {

void UseServer(const QString& aAddress) {
    ClientAPI().SetServerIP(aAddress);
    ClientAPI().SetPort(3333);
    GetApiAccess() = {QStringLiteral("demo"), QStringLiteral("demo-key")};
    InstallCatalogueFetchers();
}

// Registration must succeed before the login is tried. On failure, aError is prefixed with the
// step that failed ("registrace: " or "přihlášení: ") followed by the server's message; on success
// aError is left untouched.
bool SignIn(const QString& aCode, QString& aError) {
    TClientRequestRegisterClient registration(QStringLiteral("bar"), QString());
    if (!registration.Execute() || !registration.Response.Status) {
        aError = QStringLiteral("registrace: ") + registration.Response.ErrorMessage;
        return false;
    }
    TClientRequestLoginUser login(0, aCode);
    if (!login.Execute() || !login.Response.Status) {
        aError = QStringLiteral("přihlášení: ") + login.Response.ErrorMessage;
        return false;
    }
    return true;
}

// Price, VAT and VAT type are read through the product's getters with false flags, and Count is
// taken from the caller.
std::unique_ptr<TDataOrderItem> Line(int aProductID, Extended aCount) {
    TDataProduct product;
    product.GetDataFromCache(aProductID);
    auto line = std::make_unique<TDataOrderItem>();
    line->IDProduct = product.ID;
    line->Name = product.Name.str();
    line->Price = product.GetPrice(false, false);
    line->Vat = product.GetVat(false);
    line->VatType = product.GetVatType(false);
    line->Count = aCount;
    return line;
}

void DiscountPercent(TDataOrderItem& aLine, Extended aPercent) {
    aLine.DiscountType = QStringLiteral("%");
    aLine.Discount = aPercent;
    // GetRealDiscount reads DiscountType and Discount, so both must be set before this line.
    aLine.RealDiscount = aLine.GetRealDiscount();
    aLine.DiscountCreatedBy = GetUser().ID; // as the terminal names who gave it
}

// Percent desk discounts are taken from gross, which is the sum before line discounts. Example:
// one line of 2 × 59 = 118 with no line discount, plus a 10 % desk discount, gives onDesk 11.8,
// which rounds to 12, so the total is 118 − 12 = 106.
Extended ExpectedTotal(const TDeskContent& aContent) {
    Extended lines = 0;
    Extended gross = 0;
    for (const TBaseDataOrderItem* line : aContent.Items) {
        gross += line->Price * line->Count;
        lines += line->Price * line->Count - line->GetRealDiscount();
    }
    Extended onDesk = 0;
    for (const TDataDiscount* discount : aContent.Discounts)
        onDesk += discount->IsPercent() ? gross / 100 * discount->Discount : discount->Discount;
    // The two sums are rounded separately, not their difference. The result is clamped to 0 when
    // the desk discounts exceed the lines.
    return std::max<Extended>(0, RoundToEven(lines) - RoundToEven(onDesk));
}

} // namespace e2e
