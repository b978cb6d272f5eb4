/*
 * Turns a stock count into a printable ticket: SetValues flattens categories and products into a
 * list of print items, and the report reads them record by record through the user dataset whose
 * callbacks the constructor wires. Each category with at least one counted product gives an empty
 * item, a heading item with its name, and then, for each product, a row and an indented detail
 * line. DataSetValue answers the template's fields for the current record, and GetValue answers
 * its free variables. SetValues has to run before Print, because the dataset reads fPrintItems
 * only while the report is prepared.
 */
#include "prints/StockTakingTicket.h"

#include "core/Clock.h"
#include "core/DateText.h"
#include "core/LocalSettings.h"
#include "core/Log.h"
#include "core/SharedFiles.h"
#include "prints/PrintClasses.h"
#include "prints/report/ReportError.h"
#include "records/DataUser.h"

using namespace StockTakingTicket;

namespace {

// The typed quantity of a product, 0 when there is none that reads as a number.
Extended TypedValue(const TDataStockProduct& aProduct, const QStringList& aValues) {
    // The product's ID is used as an index into aValues, so a negative ID, or one past the end of
    // the list, counts as nothing typed.
    if (aProduct.ID < 0 || aProduct.ID >= aValues.size())
        return 0;
    const QString& text = aValues[aProduct.ID];
    Extended value = 0;
    // Both checks must pass, otherwise 0 is returned; text such as "abc" therefore ends up like an
    // untyped product, and SetValues leaves it out.
    return GetStrIsFloat(text) && TryStrToFloat(text, value) ? value : 0;
}

} // namespace

TDataModuleStockTakingTicket::TDataModuleStockTakingTicket() {
    // The dataset ends once its record number reaches the item count, so an empty list prints no
    // rows.
    fDataSet.OnCheckEOF = [this] {
        return fDataSet.RecNo() >= static_cast<int>(fPrintItems.size());
    };
    fDataSet.OnGetValue = [this](const QString& aField) { return DataSetValue(aField); };
    fReport.AddDataSet(fDataSet);
    // Template variables go to GetValue, and any name it does not know comes back as nullopt.
    fReport.OnGetValue = [this](const QString& aName) { return GetValue(aName); };
}

void TDataModuleStockTakingTicket::SetValues(const TOwningList<TDataStockCategory>& aCategories,
                                             const TOwningList<TDataStockProduct>& aProducts,
                                             const QStringList& aValues) {
    // Items from an earlier call are dropped, so each call builds the ticket afresh.
    fPrintItems.clear();
    for (const auto& category : aCategories) {
        if (!category)
            continue;
        // The empty item and the heading are added only before the first product that passes, so a
        // category with nothing counted prints nothing at all.
        bool headed = false;
        for (const auto& product : aProducts) {
            if (!product || product->CategoryID != category->ID)
                continue;
            const Extended value = TypedValue(*product, aValues);
            // A product counted as zero is left off the ticket, the same as one with no number
            // typed.
            if (value == 0)
                continue;
            if (!headed) {
                fPrintItems.push_back(std::make_unique<TDataPrintItem>());
                auto heading = std::make_unique<TDataPrintItem>();
                heading->Name = category->Name;
                fPrintItems.push_back(std::move(heading));
                headed = true;
            }
            auto row = std::make_unique<TDataPrintItem>();
            row->IsProduct = true;
            QString name = product->Name.str();
            // Tolerancy is a percentage of the real quantity. With 50 in stock and a tolerance of
            // 10, the expected minimum is 50 - 5 = 45, so a count of 44 gets " (CHYBA)" and a
            // count of 45 or more does not.
            const Extended expected =
                product->RealQuantity - product->RealQuantity / 100 * product->Tolerancy;
            // Because the comparison is negated, a NaN on either side also marks the row, since
            // the comparison is then false.
            if (!(value >= expected))
                name += QStringLiteral(" (CHYBA)");
            row->Name = name;
            row->Value = value;
            // Units are cut to 20 characters, the capacity of the Units field.
            row->Units = product->Units.str().left(20);
            const QString units = u' ' + row->Units.str();
            fPrintItems.push_back(std::move(row));
            // What the stock should hold, and how far the count is from it.
            auto detail = std::make_unique<TDataPrintItem>();
            // The difference is kept to thousandths: a count of 44.1234 against 50 gives -5876.6
            // thousandths, which becomes -5877 and then -5.877.
            const Extended difference = RoundToEven((value - product->RealQuantity) * 1000) / 1000;
            detail->Name = QStringLiteral("   očekáváno ") + FloatToStr(product->RealQuantity) +
                           units + QStringLiteral(", rozdíl ") + FloatToStr(difference) + units;
            fPrintItems.push_back(std::move(detail));
        }
    }
}

QString TDataModuleStockTakingTicket::DataSetValue(const QString& aField) const {
    // RecNo is the dataset's current record; past the end of the items, every field reads as
    // empty.
    const auto row = static_cast<std::size_t>(fDataSet.RecNo());
    if (row >= fPrintItems.size())
        return QString();
    const TDataPrintItem& item = *fPrintItems[row];
    if (aField == u"Name")
        return item.Name.str();
    // Only product rows show a value, so headings and detail lines leave the Value field empty.
    if (aField == u"Value" && item.IsProduct)
        return FloatToStr(item.Value) + u' ' + item.Units.str();
    return QString();
}

std::optional<QString> TDataModuleStockTakingTicket::GetValue(const QString& aName) const {
    // CreatedBy is filled with the current date and time, not with a person.
    if (aName == u"CreatedBy")
        return RegionalDateTimeText(Clock::Now());
    if (aName == u"User")
        return GetUser().Name.str();
    return std::nullopt;
}

bool TDataModuleStockTakingTicket::Print() {
    try {
        // The report is cleared first because this module is one shared instance, reused for every
        // print.
        fReport.Clear();
        const QString fileName = QStringLiteral("StockTaking.fr3");
        if (!fReport.LoadFromFile(ReportTemplateFile(fileName)))
            throw ReportError(QStringLiteral("Soubor sestavy %1 neexistuje").arg(fileName));
        UpdateResponsivityPrint(fReport.Design());
        fReport.ReportName = QStringLiteral("Potvrzení inventury");
        fReport.PrinterName = GetLocalSetingText(QStringLiteral("BillsPrinter"));
        fReport.PrepareReport();
        return fReport.Print();
    } catch (const std::exception& error) {
        Log(QStringLiteral("Error (TDataModuleStockTakingTicket.Print): ") + ErrorMessage(error));
        return false;
    }
}

// One instance is made on first use and then reused, so its items stay in place between prints
// until SetValues replaces them.
TDataModuleStockTakingTicket& GetDataModuleStockTakingTicket() {
    static TDataModuleStockTakingTicket instance;
    return instance;
}
