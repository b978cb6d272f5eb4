/*
 * Exercises TFrameCalculator tied to the bill frame of BillTest. SetUp links the order frame,
 * installs the SeamLog actions, forwards LineClicked to OrderLineClicked, then clears and shows
 * the keypad. Some keys edit the keyed value (digits, point, C, CE). Some act on the bill directly
 * (a product tap, plus, Ostatní, odebrat, další chod). The rest reach an action seam, which
 * SeamLog records as one string per call, returning whatever the test set. Layout tests check the
 * grid of both the normal and transfer templates.
 */
#include "BillFixture.h"
#include "core/LocalSettings.h"
#include "records/DataProduct.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/calculator/FrameCalculator.h"

#include <QLineEdit>
#include <QSignalSpy>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records which seam a key reached, with its arguments.
struct SeamLog {
    // One entry per seam reached, worded so a test can compare the whole list at once.
    QStringList calls;
    // The values Discount and EditNote return. The last note test shows that an empty note leaves
    // the bill's note unchanged.
    std::optional<TDiscountChoice> discount;
    std::optional<QString> note;
    // Storno's return value, so a test can also play a refused storno.
    bool stornoConfirmed = true;
    TDiscountRequest discountRequest;
    TNoteRequest noteRequest;
    int stornoKey = 0;
    Extended stornoCount = 0;
    Extended stornoPrice = 0;

    TCalculatorActions Actions() {
        TCalculatorActions actions;
        actions.Pay = [this](bool speed) {
            calls << u"Pay "_s + (speed ? u"quick"_s : u"dialog"_s);
        };
        actions.PayTransfer = [this](bool left) {
            calls << u"PayTransfer "_s + (left ? u"left"_s : u"right"_s);
        };
        actions.Discount = [this](const TDiscountRequest& request) {
            calls << u"Discount"_s;
            discountRequest = request;
            return discount;
        };
        actions.EditNote = [this](const TNoteRequest& request) {
            calls << u"EditNote"_s;
            noteRequest = request;
            return note;
        };
        actions.Storno = [this](int key, Extended count, Extended price) {
            calls << u"Storno"_s;
            stornoKey = key;
            stornoCount = count;
            stornoPrice = price;
            return stornoConfirmed;
        };
        actions.PrintPreview = [this] { calls << u"PrintPreview"_s; };
        actions.SettingsManager = [this] { calls << u"SettingsManager"_s; };
        actions.CloseTable = [this] { calls << u"CloseTable"_s; };
        actions.OpenTable = [this](const QString& name, TOpenTableTarget target) {
            // Indexed by the enum's integer value, so the array's order must match the
            // TOpenTableTarget values 0, 1 and 2.
            static const QString targets[] = {u"bill"_s, u"left"_s, u"right"_s};
            calls << u"OpenTable "_s + name + u' ' + targets[static_cast<int>(target)];
        };
        actions.MoveItems = [this] { calls << u"MoveItems"_s; };
        actions.MoveNewItems = [this] { calls << u"MoveNewItems"_s; };
        actions.CloseTransfer = [this] { calls << u"CloseTransfer"_s; };
        return actions;
    }
};

} // namespace

class KeypadTest : public BillTest {
protected:
    void SetUp() override {
        BillTest::SetUp();
        fKeypad.SetFrameOrder(&fFrame);
        fKeypad.SetActions(fSeams.Actions());
        // Forwarding line taps lets the keypad switch keys on and off by what is checked, as the
        // Sleva and Poznámka tests rely on.
        QObject::connect(&fFrame, &TFrameOrder::LineClicked, &fKeypad,
                         &TFrameCalculator::OrderLineClicked);
        fKeypad.ClearFrame();
        fKeypad.show();
    }

    void Press(TRestActionButton* aKey) { QTest::mouseClick(aKey, Qt::LeftButton); }
    void Key(const QString& aKeys) {
        for (const QChar key : aKeys)
            Press(key == u'.' ? fKeypad.ButtonPoint
                              : fKeypad.findChild<TRestActionButton*>(u"Button"_s + key));
    }
    QString Shown() const { return fKeypad.EditInput->text(); }
    // GetDataFromCache fills the one shared fProduct. The returned reference therefore shows a
    // different product after the next call.
    const TDataProduct& Catalogue(int aID) {
        fProduct.GetDataFromCache(aID);
        return fProduct;
    }

    TFrameCalculator fKeypad;
    SeamLog fSeams;
    TDataProduct fProduct;
};

TEST_F(KeypadTest, DigitsPointAndCorrectionKeysEditTheValue) {
    // An empty keypad shows 1 and counts as 1.
    EXPECT_EQ(Shown(), u"1");
    EXPECT_EQ(fKeypad.GetCount(), 1);
    Key(u"2.5"_s);
    EXPECT_EQ(fKeypad.GetCalculator().Value(), u"2,5");
    EXPECT_EQ(Shown(), u"2,5");
    EXPECT_EQ(fKeypad.GetCount(), Extended(2.5));
    // Four C presses on "2,5", which has three characters, still leave an empty value that shows
    // as 1.
    for (int i = 0; i < 4; ++i)
        Press(fKeypad.ButtonC);
    EXPECT_TRUE(fKeypad.GetCalculator().Value().isEmpty());
    EXPECT_EQ(Shown(), u"1");
    Key(u"40"_s);
    EXPECT_EQ(fKeypad.GetCalculator().IntValue(), 40);
    // CE clears "40" in one press, and the keypad falls back to 1.
    Press(fKeypad.ButtonCE);
    EXPECT_EQ(Shown(), u"1");
    EXPECT_EQ(fKeypad.GetCount(), 1);
}

TEST_F(KeypadTest, AHardwareKeyboardReplacesTheShownValue) {
    QTest::keyClicks(fKeypad.EditInput, u"2.5"_s);
    // Typed text replaces the calculator value as typed, keeping '.' where the keys would give
    // ','. Text that is not a number counts as 0.
    EXPECT_EQ(Shown(), u"2.5");
    EXPECT_EQ(fKeypad.GetCount(), Extended(2.5));
    EXPECT_EQ(fKeypad.GetCalculator().Value(), u"2.5");
    QTest::keyClicks(fKeypad.EditInput, u"x"_s);
    EXPECT_EQ(fKeypad.GetCount(), 0);
}

TEST_F(KeypadTest, AProductTapAddsTheKeyedCountAndClearsTheKeypad) {
    QSignalSpy halfs(&fKeypad, &TFrameCalculator::HalfsChanged);
    // The half toggle switches on here. The product tap switches it off again, so HalfsChanged
    // fires twice.
    Press(fKeypad.ButtonHalf);
    EXPECT_TRUE(fKeypad.ButtonHalf->Checked());
    Key(u"3"_s);
    fKeypad.SetProduct(Catalogue(1));

    ASSERT_EQ(static_cast<int>(Lines().size()), 1);
    EXPECT_EQ(Line(0).Count, 3);
    // A half portion is stored with the product id negated, so product 1 gives -1. The keypad then
    // returns to 1.
    EXPECT_EQ(Line(0).IDProduct, -1);
    EXPECT_EQ(Shown(), u"1");
    EXPECT_FALSE(fKeypad.Halfs());
    EXPECT_FALSE(fKeypad.ButtonHalf->Checked());
    EXPECT_EQ(halfs.size(), 2);

    Key(u"2.3456"_s);
    fKeypad.SetProduct(Catalogue(3));
    // 2.3456 is stored rounded to three decimals: 2346 / 1000 = 2.346.
    EXPECT_EQ(Line(1).Count, Extended(2346) / 1000);
}

TEST_F(KeypadTest, PlusAddsToTheCheckedLineOnly) {
    Key(u"5"_s);
    Press(fKeypad.ButtonPlus);
    // With no line checked, plus adds nothing but still clears the keyed 5.
    EXPECT_EQ(static_cast<int>(Lines().size()), 0);
    EXPECT_EQ(Shown(), u"1");

    fKeypad.SetProduct(Catalogue(1));
    Press(fKeypad.ButtonHalf);
    fKeypad.SetProduct(Catalogue(2));
    Tap(1);
    Key(u"2"_s);
    Press(fKeypad.ButtonPlus);
    ASSERT_EQ(static_cast<int>(Lines().size()), 2);
    EXPECT_EQ(Line(0).Count, 1);
    EXPECT_EQ(Line(1).Count, 3);
    EXPECT_EQ(Line(1).IDProduct, -2);
}

TEST_F(KeypadTest, OstatniAddsAnAmountInCrowns) {
    // An amount of 0 adds no line.
    Key(u"0"_s);
    Press(fKeypad.ButtonOther);
    EXPECT_EQ(static_cast<int>(Lines().size()), 0);
    Key(u"150"_s);
    Press(fKeypad.ButtonOther);
    ASSERT_EQ(static_cast<int>(Lines().size()), 1);
    EXPECT_EQ(Line(0).Name, u"Ostatní");
    // 150 keyed becomes a single "Ostatní" line, priced 150.
    EXPECT_EQ(fBill.GetFullPrice(), 150);
    EXPECT_EQ(Shown(), u"1");
}

TEST_F(KeypadTest, OdebratTakesTheKeyedCountOffTheCheckedLine) {
    QSignalSpy summary(&fFrame, &TFrameOrder::SummaryChanged);
    Key(u"3"_s);
    fKeypad.SetProduct(Catalogue(1));
    Tap(0);
    Key(u"2"_s);
    summary.clear();
    // The checked line's count of 3 minus the keyed 2 leaves 1, and the summary signal fires.
    Press(fKeypad.ButtonDeleteItems);
    EXPECT_EQ(Line(0).Count, 1);
    EXPECT_GE(summary.size(), 1);
    EXPECT_EQ(Shown(), u"1");
}

TEST_F(KeypadTest, DalsiChodStartsTheNextCourseInTheNormalTemplateOnly) {
    Press(fKeypad.ButtonDalsiChod);
    // One press moves the bill to group 1. In the transfer template the same key leaves the group
    // at 1.
    EXPECT_EQ(fBill.Group(), 1);
    fKeypad.SetTemplateToTransfer();
    Press(fKeypad.ButtonDalsiChod);
    EXPECT_EQ(fBill.Group(), 1);
}

TEST_F(KeypadTest, EveryKeyOfAnotherWindowReachesItsSeam) {
    SetLocalSeting(u"EnableSpeedPayment"_s, true);
    SetLocalSeting(u"EnableMoveOpenedOrder"_s, true);
    fKeypad.SetTemplateNormal();
    fKeypad.SetProduct(Catalogue(1));
    Tap(0);
    struct Case {
        TRestActionButton* key;
        QString call;
    };
    const Case normal[] = {
        {fKeypad.ButtonPlatba, u"Pay dialog"_s},
        {fKeypad.ButtonRychlaPlatba, u"Pay quick"_s},
        {fKeypad.ButtonPrintNahled, u"PrintPreview"_s},
        {fKeypad.ButtonSpravce, u"SettingsManager"_s},
        {fKeypad.ButtonCloseTable, u"CloseTable"_s},
        {fKeypad.ButtonOpenTable, u"OpenTable 1 bill"_s},
        {fKeypad.ButtonMoveItems, u"MoveItems"_s},
        {fKeypad.ButtonPresunOtevrenouObj, u"MoveNewItems"_s},
        {fKeypad.ButtonSleva, u"Discount"_s},
        {fKeypad.ButtonPoznamka, u"EditNote"_s},
        {fKeypad.ButtonStornoItems, u"Storno"_s},
    };
    for (const Case& c : normal) {
        if (!Button(0).Checked())
            Tap(0);
        fSeams.calls.clear();
        ASSERT_TRUE(c.key->isVisible() && c.key->isEnabled()) << c.key->objectName().toStdString();
        Press(c.key);
        EXPECT_EQ(fSeams.calls, QStringList{c.call}) << c.key->objectName().toStdString();
    }

    fKeypad.SetTemplateToTransfer();
    const Case transfer[] = {
        {fKeypad.ButtonMoveToLeft, u"PayTransfer left"_s},
        {fKeypad.ButtonMoveToRight, u"PayTransfer right"_s},
        {fKeypad.ButtonOpenTableLeft, u"OpenTable 1 left"_s},
        {fKeypad.ButtonOpenTable, u"OpenTable 1 right"_s},
        {fKeypad.ButtonMoveItems, u"CloseTransfer"_s},
    };
    for (const Case& c : transfer) {
        fSeams.calls.clear();
        ASSERT_TRUE(c.key->isVisible()) << c.key->objectName().toStdString();
        Press(c.key);
        EXPECT_EQ(fSeams.calls, QStringList{c.call}) << c.key->objectName().toStdString();
    }
    // The last transfer key, CloseTransfer, leaves the transfer template.
    EXPECT_FALSE(fKeypad.TemplateToTransfer());
}

TEST_F(KeypadTest, OtevritStulSendsTheTypedNameAndClearsIt) {
    Key(u"12"_s);
    // The keyed "12" is sent as the table name. The keypad then returns to 1.
    Press(fKeypad.ButtonOpenTable);
    EXPECT_EQ(fSeams.calls, QStringList{u"OpenTable 12 bill"_s});
    EXPECT_EQ(Shown(), u"1");
}

TEST_F(KeypadTest, PaymentKeysUncheckTheBillAndQuickPaymentNeedsLines) {
    SetLocalSeting(u"EnableSpeedPayment"_s, true);
    fKeypad.ApplySettings();
    // With no lines on the bill, quick payment reaches no seam.
    Press(fKeypad.ButtonRychlaPlatba);
    EXPECT_TRUE(fSeams.calls.isEmpty());

    fKeypad.SetProduct(Catalogue(1));
    Tap(0);
    bool keysDisabledMeanwhile = false;
    TCalculatorActions actions = fSeams.Actions();
    // This Pay only records whether both payment keys were disabled while it ran. Afterwards the
    // quick key is enabled again.
    actions.Pay = [&](bool) {
        keysDisabledMeanwhile =
            !fKeypad.ButtonRychlaPlatba->isEnabled() && !fKeypad.ButtonPlatba->isEnabled();
    };
    fKeypad.SetActions(actions);
    Press(fKeypad.ButtonRychlaPlatba);
    EXPECT_TRUE(keysDisabledMeanwhile);
    EXPECT_TRUE(fKeypad.ButtonRychlaPlatba->isEnabled());

    Press(fKeypad.ButtonPlatba);
    EXPECT_FALSE(Button(0).Checked());

    SetLocalSeting(u"EnableSpeedPayment"_s, false);
    fKeypad.ApplySettings();
    // Turning the setting off disables quick payment once ApplySettings runs.
    EXPECT_FALSE(fKeypad.ButtonRychlaPlatba->isEnabled());
}

TEST_F(KeypadTest, SlevaIsAManagersKey) {
    // Sleva follows the manager right, is off in map mode, and returns afterwards. Of the three
    // OrderLineClicked pairs, only (true, false) switches it off.
    for (const bool manager : {true, false}) {
        GetUser().IsManager = manager;
        const auto sleva = [this] { return fKeypad.ButtonSleva->isEnabled(); };
        fKeypad.RefreshRights();
        EXPECT_EQ(sleva(), manager);
        EXPECT_EQ(fKeypad.ButtonSpravce->isEnabled(), manager);
        fKeypad.ApplyMapMode(true);
        EXPECT_FALSE(sleva());
        fKeypad.ApplyMapMode(false);
        EXPECT_EQ(sleva(), manager);
        fKeypad.OrderLineClicked(false, false);
        EXPECT_EQ(sleva(), manager);
        fKeypad.OrderLineClicked(true, true);
        EXPECT_EQ(sleva(), manager);
        fKeypad.OrderLineClicked(true, false);
        EXPECT_FALSE(sleva());
    }
}

// With nothing checked the key serves the table's note; a checked new line takes a note of
// its own, a sent one none. The map has no bill to note.
TEST_F(KeypadTest, PoznamkaServesTheTableOrACheckedNewLine) {
    AddSentLine(5, 2, 1);
    fKeypad.SetProduct(Catalogue(1));
    fKeypad.ApplyMapMode(false);
    EXPECT_TRUE(fKeypad.ButtonPoznamka->isEnabled());
    EXPECT_EQ(fKeypad.ButtonPoznamka->text(), u"Poznámka k účtu");
    Tap(1);
    EXPECT_TRUE(fKeypad.ButtonPoznamka->isEnabled());
    EXPECT_EQ(fKeypad.ButtonPoznamka->text(), u"Poznámka k položce");
    Tap(0);
    // With the sent line checked, the note key is off.
    EXPECT_FALSE(fKeypad.ButtonPoznamka->isEnabled());
    // A layout of the window (map mode off again) keeps the sent line's keys off.
    fKeypad.ApplyMapMode(false);
    EXPECT_FALSE(fKeypad.ButtonPoznamka->isEnabled());
    EXPECT_FALSE(fKeypad.ButtonSleva->isEnabled());
    fKeypad.ApplyMapMode(true);
    EXPECT_FALSE(fKeypad.ButtonPoznamka->isEnabled());
}

TEST_F(KeypadTest, ANoteGoesToTheCheckedNewLineOrToTheTable) {
    fKeypad.SetProduct(Catalogue(1));
    fKeypad.SetProduct(Catalogue(3));
    Tap(0);
    // The returned note goes onto the checked new line, and the bill note stays empty.
    fSeams.note = u"bez pěny"_s;
    Press(fKeypad.ButtonPoznamka);
    EXPECT_EQ(fSeams.noteRequest.Title, u"Poznámka k položce");
    EXPECT_EQ(Line(0).Note, u"bez pěny");
    EXPECT_TRUE(fBill.Note().isEmpty());

    // The noted line is still drawn when the bill is laid out again.
    fFrame.ClearChecked();
    fBill.NewCourse();
    fKeypad.SetProduct(Catalogue(2));
    EXPECT_EQ(TopOf(0), 76 + 4 + 5 + 4);

    fSeams.note = u"stůl u okna"_s;
    ASSERT_TRUE(fKeypad.ButtonPoznamka->isEnabled());
    Press(fKeypad.ButtonPoznamka);
    EXPECT_EQ(fSeams.noteRequest.Title, u"Poznámka k objednávce");
    EXPECT_EQ(fBill.Note(), u"stůl u okna");

    // With no note returned, the bill keeps "stůl u okna".
    fSeams.note.reset();
    Press(fKeypad.ButtonPoznamka);
    EXPECT_EQ(fBill.Note(), u"stůl u okna");
}

TEST_F(KeypadTest, SlevaAppliesTheDialogsDiscount) {
    Key(u"5"_s);
    fKeypad.SetProduct(Catalogue(1));
    Tap(0);
    Key(u"2"_s);
    // Discounting 2 of the checked line's 5 splits them into a second line of 2 that carries the
    // discount, and the first line keeps 3.
    fSeams.discount = TDiscountChoice{true, 2, u"%"_s, 10};
    Press(fKeypad.ButtonSleva);
    EXPECT_EQ(fSeams.discountRequest.Count, 2);
    EXPECT_EQ(fSeams.discountRequest.CheckedItem, &Line(0));
    ASSERT_EQ(static_cast<int>(Lines().size()), 2);
    EXPECT_EQ(Line(0).Count, 3);
    EXPECT_EQ(Line(1).Count, 2);
    EXPECT_EQ(Line(1).RealDiscount, 9);

    // A choice not tied to a product adds a desk discount of 20.
    fSeams.discount = TDiscountChoice{false, 0, u"$"_s, 20};
    Press(fKeypad.ButtonSleva);
    ASSERT_EQ(fBill.Discounts().size(), 1u);
    EXPECT_EQ(fBill.GetSumDiscountOnDesk(), 20);
}

TEST_F(KeypadTest, StornoIsOfferedTheItemPriceAfterItsShareOfTheDiscount) {
    // With no line checked, storno reaches no seam.
    Press(fKeypad.ButtonStornoItems);
    EXPECT_TRUE(fSeams.calls.isEmpty());

    AddSentLine(5, 1, 3);
    fBill.AddLineDiscount(5, 3, u"%"_s, 10);
    Tap(0);
    Key(u"2"_s);
    Press(fKeypad.ButtonStornoItems);
    EXPECT_EQ(fSeams.stornoKey, 5);
    EXPECT_EQ(fSeams.stornoCount, 2);
    // The offered price is per item, after the item's share of the line's 10% discount: 40.5 here,
    // for a count of 2.
    EXPECT_EQ(fSeams.stornoPrice, Extended(40.5L));
    EXPECT_EQ(Shown(), u"1");
}

TEST_F(KeypadTest, TheKeypadFillsItsGridOfFourColumnsAndNineRows) {
    ASSERT_EQ(fKeypad.size(), QSize(327, 798));
    // Columns of Round(327 / 4) = 82 from x 2, rows of Round((798 + 8) / 9) = 90, gaps of 4.
    struct Case {
        TRestActionButton* key;
        QRect geometry;
    };
    // Keys spanning two rows are 2·86 + 4 = 176 tall, and keys spanning two columns are 2·78 + 4 =
    // 160 wide.
    for (const Case& c :
         {Case{fKeypad.ButtonRychlaPlatba, {2, 0, 78, 176}},
          Case{fKeypad.ButtonSleva, {84, 0, 78, 86}}, Case{fKeypad.ButtonPlatba, {166, 0, 160, 86}},
          Case{fKeypad.ButtonSpravce, {248, 180, 78, 86}}, Case{fKeypad.Button7, {2, 270, 78, 86}},
          Case{fKeypad.ButtonPlus, {248, 270, 78, 176}},
          Case{fKeypad.ButtonOpenTable, {248, 450, 78, 176}},
          Case{fKeypad.ButtonC, {166, 540, 78, 86}},
          Case{fKeypad.ButtonCloseTable, {248, 630, 78, 86}},
          Case{fKeypad.ButtonMoveItems, {166, 720, 78, 86}},
          Case{fKeypad.ButtonRozdelitUcet, {248, 720, 78, 86}}})
        EXPECT_EQ(c.key->geometry(), c.geometry) << c.key->objectName().toStdString();
    // The input panel spans three columns, 3·78 + 2·4 = 242, in the third row at y 180. The edit
    // field is 28 narrower.
    EXPECT_EQ(fKeypad.PanelInput->geometry(), QRect(2, 180, 242, 86));
    EXPECT_EQ(fKeypad.EditInput->width(), 242 - 28);
    EXPECT_EQ(fKeypad.EditInput->y(), RoundToEven((86 - fKeypad.EditInput->height()) / 2.0L) + 2);
    // GetButton(n) gives the width of a key spanning n columns: 160 for two and 78 for one.
    EXPECT_EQ(fKeypad.GetButton(2), 160);
    EXPECT_EQ(fKeypad.GetButton(1), 78);
    EXPECT_FALSE(fKeypad.ButtonPresunOtevrenouObj->isVisible());

    SetLocalSeting(u"EnableMoveOpenedOrder"_s, true);
    fKeypad.SetTemplateNormal();
    // With moving open orders enabled, plus shrinks to one row, and the new key takes the row
    // below at y 360.
    EXPECT_EQ(fKeypad.ButtonPlus->geometry(), QRect(248, 270, 78, 86));
    EXPECT_TRUE(fKeypad.ButtonPresunOtevrenouObj->isVisible());
    EXPECT_EQ(fKeypad.ButtonPresunOtevrenouObj->geometry(), QRect(248, 360, 78, 86));
}

TEST_F(KeypadTest, TheTransferTemplateShowsOnlyItsKeys) {
    fKeypad.SetTemplateToTransfer();
    for (TRestActionButton* hidden :
         {fKeypad.ButtonDalsiChod, fKeypad.ButtonSleva, fKeypad.ButtonPlatba,
          fKeypad.ButtonRychlaPlatba, fKeypad.ButtonPoznamka, fKeypad.ButtonPrintNahled,
          fKeypad.ButtonSpravce, fKeypad.ButtonCloseTable, fKeypad.ButtonStornoItems,
          fKeypad.ButtonOther, fKeypad.ButtonHalf, fKeypad.ButtonDeleteItems, fKeypad.ButtonPlus,
          fKeypad.ButtonRozdelitUcet})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    // In the transfer template, each move key spans two columns of the second row. MoveItems spans
    // all four columns, 4·78 + 3·4 = 324, and is recoloured.
    EXPECT_EQ(fKeypad.ButtonMoveToLeft->geometry(), QRect(2, 90, 160, 86));
    EXPECT_EQ(fKeypad.ButtonMoveToRight->geometry(), QRect(166, 90, 160, 86));
    EXPECT_EQ(fKeypad.ButtonOpenTableLeft->geometry(), QRect(248, 270, 78, 176));
    EXPECT_EQ(fKeypad.ButtonMoveItems->geometry(), QRect(2, 720, 324, 86));
    EXPECT_EQ(fKeypad.ButtonMoveItems->text(), u"Zavřít přesun položek");
    EXPECT_EQ(fKeypad.ButtonMoveItems->BackColor(), QColor(0x7C, 0x05, 0x23));
    EXPECT_EQ(fKeypad.ButtonOpenTable->text(), u"Otevřít stůl vpravo");

    // Going back to the normal template restores plus, hides the left open-table key and restores
    // the MoveItems caption.
    fKeypad.SetTemplateNormal();
    EXPECT_TRUE(fKeypad.ButtonPlus->isVisible());
    EXPECT_FALSE(fKeypad.ButtonOpenTableLeft->isVisible());
    EXPECT_EQ(fKeypad.ButtonMoveItems->text(), u"Přesun položek");
}

TEST_F(KeypadTest, SetFontGivesTheDigitKeysTheirOwnSize) {
    // The first size applies to the digit and correction keys, the second to every other key.
    fKeypad.SetFont(u"Tahoma"_s, 18, 12);
    for (TRestActionButton* key :
         {fKeypad.Button5, fKeypad.ButtonC, fKeypad.ButtonCE, fKeypad.ButtonPlus})
        EXPECT_EQ(key->font().pointSize(), 18) << key->objectName().toStdString();
    EXPECT_EQ(fKeypad.ButtonPlatba->font().pointSize(), 12);
    EXPECT_EQ(fKeypad.ButtonPlatba->font().family(), u"Tahoma");
    EXPECT_EQ(fKeypad.EditInput->height(), 38);
    // The 38-high edit field is centred in the 86-high row, then moved down 2: y = 24 + 2 = 26.
    EXPECT_EQ(fKeypad.EditInput->y(), (86 - 38) / 2 + 2);
}
