/*
 * Runs the category and product panels against a fixed catalogue of two categories and three
 * products. The catalogue is saved into the local caches, and the clock is held still so those
 * caches answer without the server. Refreshing the categories panel builds one button per category
 * and opens the first category in the products panel linked by SetProductsFrame. The products
 * panel reads the fixture's fHalfs flag through its halfs source when it sets prices and enabled
 * states. Individual tests replace the CatalogueQuery request hooks. TearDown empties both caches,
 * resets the hooks and releases the clock, so no state carries into the next test.
 */
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "core/Clock.h"
#include "core/ViewSettings.h"
#include "records/CategoriesCache.h"
#include "records/ProductsCache.h"
#include "screens/buttons/RestCategoryButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/catalogue/CatalogueQuery.h"
#include "screens/catalogue/FrameCategories.h"
#include "screens/catalogue/FrameProducts.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds an existing category with the given id, name and colour text. The colour is passed as
// given, so text that is not a colour can be used to test the fallback.
std::unique_ptr<TDataCategory> Category(int aID, const QString& aName, const QString& aColor) {
    auto category = std::make_unique<TDataCategory>();
    category->ID = aID;
    category->Exists = true;
    category->Name = aName;
    category->Color = aColor;
    return category;
}

// Builds an existing product in the given category with its full and half price. A half price of 0
// is what the half-portion test treats as having no half. Every product gets the same colour.
std::unique_ptr<TDataProduct> Product(int aID, int aCategory, const QString& aName, Extended aPrice,
                                      Extended aHalfPrice) {
    auto product = std::make_unique<TDataProduct>();
    product->ID = aID;
    product->Exists = true;
    product->IDCategory = aCategory;
    product->Name = aName;
    product->PriceNormal = aPrice;
    product->HalfPriceNormal = aHalfPrice;
    product->_CategoryColor = QStringLiteral("#27AE60");
    return product;
}

// The catalogue as the server would send it.
struct Catalogue {
    TOwningList<TDataCategory> categories;
    TOwningList<TDataProduct> products;
};

class CatalogueTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitView(1280);
        // The time stays fixed until TearDown calls Clock::Reset. The comment below depends on
        // this for the caches to count as fresh.
        Clock::SetFixed(EncodeDate(2026, 12, 14) + EncodeTime(12, 0, 0));
        fCatalogue.categories.push_back(Category(1, u"Nápoje"_s, u"#E88B06"_s));
        fCatalogue.categories.push_back(Category(2, u"Jídla"_s, u"zzz"_s));
        fCatalogue.products.push_back(Product(11, 1, u"Pivo"_s, 50, 30));
        fCatalogue.products.push_back(Product(12, 1, u"Víno"_s, 80, 0));
        fCatalogue.products.push_back(Product(21, 2, u"Guláš"_s, 150, 90));
        // Fresh caches answer the requests without the server while the clock stands.
        GetCategoriesCache().Save(fCatalogue.categories);
        GetProductsCache().Save(fCatalogue.products);
        // The panels must be linked before RefreshCategories so that the first category opens in
        // fProducts.
        fCategories.SetProductsFrame(&fProducts);
        // The lambda reads fHalfs on every call. A test flips the flag, then calls RepaintButtons
        // or RefreshProducts to see the change.
        fProducts.SetHalfsSource([this] { return fHalfs; });
    }

    void TearDown() override {
        // Clearing both caches and resetting the hooks to empty functions means each test starts
        // with nothing saved and the default request path.
        for (TCatalogueCache* cache :
             std::initializer_list<TCatalogueCache*>{&GetCategoriesCache(), &GetProductsCache()})
            cache->Clear();
        CatalogueQuery::SetCategoriesRequest({});
        CatalogueQuery::SetProductsRequest({});
        Clock::Reset();
    }

    // qobject_cast yields null for a button of another type. The list therefore keeps the frame's
    // order and length, with nulls where the type differs.
    template <class Button> QList<Button*> ButtonsOf(const TButtonsFrame& aFrame) const {
        QList<Button*> buttons;
        for (TBaseRestButton* button : aFrame.Buttons())
            buttons << qobject_cast<Button*>(button);
        return buttons;
    }

    QStringList Captions(const TButtonsFrame& aFrame) const {
        QStringList captions;
        for (TBaseRestButton* button : aFrame.Buttons())
            captions << button->text();
        return captions;
    }

    ScopedWorkDir fDir;
    // Declared after fDir because its initializer reads fDir.path(). Members are built in
    // declaration order, so the directory exists first.
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    Catalogue fCatalogue;
    bool fHalfs = false;
    // fProducts is declared before fCategories. It is therefore destroyed after the categories
    // panel that holds a pointer to it.
    TFrameProducts fProducts;
    TFrameCategories fCategories;
};

} // namespace

TEST_F(CatalogueTest, RefreshMakesOneButtonPerCategoryAndOpensTheFirst) {
    QSignalSpy shown(&fProducts, &TFrameProducts::CategoryShown);
    fCategories.RefreshCategories();

    const QList<TRestCategoryButton*> buttons = ButtonsOf<TRestCategoryButton>(fCategories);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0]->text(), u"Nápoje"_s);
    EXPECT_EQ(buttons[0]->Tag(), 1);
    // The first button takes its background from the category's hex colour text and draws white
    // text on it.
    EXPECT_EQ(buttons[0]->BackColor(), QColor(0xE8, 0x8B, 0x06));
    EXPECT_EQ(buttons[0]->FontColor(), QColor(Qt::white));
    // An unreadable colour still gives a button.
    EXPECT_EQ(buttons[1]->BackColor(), QColor(0x55, 0x55, 0x55));

    // The refresh opened category 1, and CategoryShown fired exactly once, carrying that
    // category's name.
    EXPECT_EQ(fCategories.OpenedId(), 1);
    EXPECT_EQ(fProducts.GetCategory().ID, 1);
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown[0][0].toString(), u"Nápoje"_s);
    EXPECT_EQ(Captions(fProducts), QStringList({u"Pivo"_s, u"Víno"_s}));
    const QList<TRestFoodButton*> products = ButtonsOf<TRestFoodButton>(fProducts);
    // Product buttons carry the full price and the product id as tag while the half toggle is off.
    EXPECT_EQ(products[0]->Price(), 50);
    EXPECT_EQ(products[0]->Tag(), 11);
    EXPECT_EQ(products[0]->BackColor(), QColor(0x27, 0xAE, 0x60));
    EXPECT_GT(products[0]->width(), 0);
}

TEST_F(CatalogueTest, ASecondRefreshKeepsOneButtonPerCategoryAndTheShownCategory) {
    fCategories.RefreshCategories();
    // Clicking the second category opens its products. The second refresh must keep that choice
    // rather than reopen the first category.
    QTest::mouseClick(ButtonsOf<TRestCategoryButton>(fCategories)[1], Qt::LeftButton);
    ASSERT_EQ(fProducts.GetCategory().ID, 2);

    fCategories.RefreshCategories();
    EXPECT_EQ(Captions(fCategories), QStringList({u"Nápoje"_s, u"Jídla"_s}));
    EXPECT_EQ(fCategories.GetCategories().Count(), 2);
    EXPECT_EQ(fProducts.GetCategory().ID, 2);
    EXPECT_EQ(Captions(fProducts), QStringList({u"Guláš"_s}));
}

TEST_F(CatalogueTest, TappingTheShownCategoryDoesNotReloadItsProducts) {
    int requests = 0;
    // Counts product requests and answers each one with the fixture products of the asked
    // category. A tap that loads nothing shows up as an unchanged count.
    CatalogueQuery::SetProductsRequest([&](int aIDCategory) {
        ++requests;
        TProductsAnswer answer;
        answer.Executed = answer.Status = true;
        for (const auto& product : fCatalogue.products)
            if (product->IDCategory == aIDCategory)
                answer.Products.push_back(CloneAs(*product));
        return answer;
    });
    fCategories.RefreshCategories();
    ASSERT_EQ(requests, 1);
    QTest::mouseClick(ButtonsOf<TRestCategoryButton>(fCategories)[0], Qt::LeftButton);
    // Category 1 was already shown, so tapping it sent no request. Tapping category 2 then sent
    // one.
    EXPECT_EQ(requests, 1);
    QTest::mouseClick(ButtonsOf<TRestCategoryButton>(fCategories)[1], Qt::LeftButton);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(fCategories.OpenedId(), 2);
}

TEST_F(CatalogueTest, RefusalEmptiesThePanelAndShowsTheServersMessage) {
    fCategories.RefreshCategories();
    MessageRecorder messages;
    // The answer is executed and carries an error message. The refresh must clear the panel and
    // report that text exactly once, as an error.
    CatalogueQuery::SetCategoriesRequest([] {
        TCategoriesAnswer answer;
        answer.Executed = true;
        answer.ErrorMessage = u"Neplatný klíč zařízení"_s;
        return answer;
    });
    fCategories.RefreshCategories();
    EXPECT_TRUE(fCategories.Buttons().isEmpty());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].first, MessageKind::Error);
    EXPECT_EQ(messages.messages[0].second, u"Neplatný klíč zařízení"_s);
}

TEST_F(CatalogueTest, ARequestThatCannotBeMadeLeavesThePanels) {
    fCategories.RefreshCategories();
    MessageRecorder messages;
    // Default answers that were never executed must leave both panels as the previous refresh
    // built them and show no message.
    CatalogueQuery::SetCategoriesRequest([] { return TCategoriesAnswer(); });
    CatalogueQuery::SetProductsRequest([](int) { return TProductsAnswer(); });
    fCategories.RefreshCategories();
    fProducts.RefreshProducts();
    EXPECT_EQ(fCategories.Buttons().size(), 2);
    EXPECT_EQ(fProducts.Buttons().size(), 2);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(CatalogueTest, HalfPortionToggleDisablesProductsWithoutHalfAndShowsHalfPrices) {
    fCategories.RefreshCategories();
    QSignalSpy selected(&fProducts, &TFrameProducts::ProductSelected);
    const QList<TRestFoodButton*> buttons = ButtonsOf<TRestFoodButton>(fProducts);

    // With halves on, Pivo shows its half price 30. Víno has half price 0, so its button is
    // disabled and keeps 80, and clicking it emits no ProductSelected.
    fHalfs = true;
    fProducts.RepaintButtons();
    EXPECT_TRUE(buttons[0]->isEnabled());
    EXPECT_EQ(buttons[0]->Price(), 30);
    EXPECT_FALSE(buttons[1]->isEnabled());
    EXPECT_EQ(buttons[1]->Price(), 80);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    EXPECT_EQ(selected.count(), 0);

    // Buttons made while the toggle is on follow it as well.
    fProducts.RefreshProducts();
    const QList<TRestFoodButton*> remade = ButtonsOf<TRestFoodButton>(fProducts);
    EXPECT_EQ(remade[0]->Price(), 30);
    EXPECT_FALSE(remade[1]->isEnabled());
    EXPECT_EQ(remade[1]->Price(), 80);

    // Turning halves off again restores the full price 50 and re-enables Víno on the rebuilt
    // buttons.
    fHalfs = false;
    fProducts.RepaintButtons();
    EXPECT_TRUE(remade[1]->isEnabled());
    EXPECT_EQ(remade[0]->Price(), 50);
    EXPECT_EQ(remade[1]->Price(), 80);
}

TEST_F(CatalogueTest, TappingAProductHandsItOverAndClearingForgetsIt) {
    fCategories.RefreshCategories();
    QSignalSpy cleared(&fProducts, &TFrameProducts::ProductsCleared);
    int selectedId = 0;
    QObject::connect(&fProducts, &TFrameProducts::ProductSelected,
                     [&](const TDataProduct& aProduct) { selectedId = aProduct.ID; });

    // The second product button is Víno, whose id is 12.
    QTest::mouseClick(ButtonsOf<TRestFoodButton>(fProducts)[1], Qt::LeftButton);
    EXPECT_EQ(selectedId, 12);
    fProducts.ClearFrame();
    // ClearFrame emits ProductsCleared once and empties both the buttons and the product list.
    EXPECT_EQ(cleared.count(), 1);
    EXPECT_TRUE(fProducts.Buttons().isEmpty());
    EXPECT_EQ(fProducts.GetProducts().Count(), 0);
}

TEST_F(CatalogueTest, FontOfThePanelAndItsButtons) {
    fCategories.RefreshCategories();
    // SetFont must reach the buttons that already exist, not only those built later.
    fProducts.SetFont(u"Tahoma"_s, 9);
    ASSERT_FALSE(fProducts.Buttons().isEmpty());
    for (TBaseRestButton* button : fProducts.Buttons()) {
        EXPECT_EQ(button->font().family(), u"Tahoma"_s);
        EXPECT_EQ(button->font().pointSize(), 9);
    }
}
