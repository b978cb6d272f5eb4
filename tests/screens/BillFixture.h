#pragma once

#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "core/ViewSettings.h"
#include "records/CategoriesCache.h"
#include "records/DataCategory.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"
#include "records/RecordHooks.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/order/FrameOrder.h"

#include <QFrame>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A catalogue of a few products, a signed-in manager and an empty select-one bill of the
// designed size, in a folder of its own (settings file included), at a fixed time.
//   1 Pivo   45 (half 25), FULL / REDUCED 40 take-away, category 1 (#FF0000)
//   2 Guláš  150 (half 90), REDUCED 150 eating in, category 2 (#00FF00)
//   3 Kofola 30, no half portion, category 1
class BillTest : public ::testing::Test {
protected:
    void SetUp() override {
        Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(12, 0, 0));
        RecordHooks::SetLogedUserRefresh({});
        GetUser().ClearData();
        GetUser().ID = 7;
        GetUser().IsManager = true;
        GetRestaurant().VatFull = 21;
        GetRestaurant().VatReduced = 12;
        SaveCatalogue();
        InitView(1280); // a large display: buttons 76 high, 4 apart
        fFrame.resize(425, 529);
        fFrame.SetSelectOne(true);
        fFrame.show();
    }

    void TearDown() override {
        GetProductsCache().Clear();
        GetCategoriesCache().Clear();
        GetUser().ClearData();
        Clock::Reset();
    }

    static void SaveCatalogue() {
        TOwningList<TDataProduct> products;
        products.push_back(Product(1, u"Pivo"_s, 1, 45, 25, u"FULL"_s, u"REDUCED"_s, 40));
        products.push_back(Product(2, u"Guláš"_s, 2, 150, 90, u"REDUCED"_s, u"REDUCED"_s, 150));
        products.push_back(Product(3, u"Kofola"_s, 1, 30, 0, u"FULL"_s, u"FULL"_s, 30));
        GetProductsCache().Save(products);
        TOwningList<TDataCategory> categories;
        for (const auto& [id, color] : {std::pair{1, u"FF0000"_s}, std::pair{2, u"00FF00"_s}}) {
            auto category = std::make_unique<TDataCategory>();
            category->ID = id;
            category->Exists = true;
            category->Color = color;
            categories.push_back(std::move(category));
        }
        GetCategoriesCache().Save(categories);
    }

    static std::unique_ptr<TDataProduct>
    Product(int aID, const QString& aName, int aCategory, Extended aPrice, Extended aHalfPrice,
            const QString& aVatNormal, const QString& aVatTakeAway, Extended aReducedPrice) {
        auto product = std::make_unique<TDataProduct>();
        product->ID = aID;
        product->Exists = true;
        product->Name = aName;
        product->IDCategory = aCategory;
        product->PriceNormal = aPrice;
        product->HalfPriceNormal = aHalfPrice;
        product->PriceReduced = aReducedPrice;
        product->HalfPriceReduced = aHalfPrice;
        product->VatNormal = aVatNormal;
        product->VatTakeAway = aVatTakeAway;
        return product;
    }

    TListOrderItems& Items() { return fFrame.GetItems(); }
    // The lines in the order they were added.
    std::vector<TFrameDataOrderItem*> Lines() {
        std::vector<TFrameDataOrderItem*> lines;
        for (auto line = Items().Items().rbegin(); line != Items().Items().rend(); ++line)
            lines.push_back(line->get());
        return lines;
    }
    TFrameDataOrderItem& Line(int aIndex) { return *Lines().at(aIndex); }
    int TopOf(int aIndex) { return Line(aIndex).ButtonItem->y(); }
    void Tap(int aIndex) { QTest::mouseClick(Line(aIndex).ButtonItem, Qt::LeftButton); }

    // A line as the server sends it: already sent to the kitchen.
    void AddSentLine(int aID, int aProductID, Extended aCount) {
        TDataProduct product;
        product.GetDataFromCache(aProductID);
        TDataOrderItem line;
        line.ID = aID;
        line.IDProduct = aProductID;
        line.Name = product.Name;
        line.Price = product.PriceNormal;
        line.Vat = 21;
        line.VatType = u"FULL"_s;
        line.Count = aCount;
        line.ClosedCount = aCount;
        Items().Add(line, false, true);
    }

    std::vector<QFrame*> Dividers() {
        std::vector<QFrame*> dividers;
        for (QFrame* frame : fFrame.widget()->findChildren<QFrame*>())
            if (frame->isVisible() && frame->height() == 1)
                dividers.push_back(frame);
        return dividers;
    }

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    TFrameOrder fFrame;
};
