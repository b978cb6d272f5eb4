#pragma once

#include "TestSupport.h"
#include "core/Clock.h"
#include "core/LocalSettings.h"
#include "orders/DataDiscount.h"
#include "orders/DataOrderItem.h"
#include "prints/BillView.h"
#include "prints/PrintWait.h"
#include "records/DataProduct.h"
#include "records/DataRestaurant.h"
#include "records/DataUser.h"
#include "records/ProductsCache.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A print module test runs in its own folder with the shipped templates, its own
// settings file, "file:" printers, a fixed time, a signed-in user, a restaurant and
// a small catalogue.
class PrintModuleTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A catalogue product: VAT type for eating in, and whether it goes to the kitchen.
    static void AddProduct(int aId, const QString& aName, const QString& aVatType, bool aAutoPrint);
    // A bill line, priced with the product's VAT for eating in; a negative product id is a
    // half portion.
    TDataOrderItem& AddItem(int aProductId, Extended aCount, Extended aPrice,
                            Extended aClosedCount = 0);
    TBillView Bill(const QString& aDeskName = QStringLiteral("Terasa 4")) const;
    void CopyTemplate(const QString& aName) const;
    QStringList PrintedFiles() const; // the PDFs in the "file:" printer's folder
    bool LogHasLine(const QString& aText) const;

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    MessageRecorder fMessages;
    std::vector<std::unique_ptr<TDataOrderItem>> fItems; // the bill, newest first
    std::vector<std::unique_ptr<TDataDiscount>> fDiscounts;
    QString fNote;

private:
    static std::vector<std::unique_ptr<TDataProduct>>& Catalogue();
};
