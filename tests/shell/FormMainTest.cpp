/*
 * Drives a real TFormMain in a shown window: a signed-in manager, a catalogue of two products and
 * an empty bill for table 1, with the start timer stopped so no sign-in dialog runs. Tests tap
 * product buttons, click keypad keys and press keys through QTest, then read back the bill lines,
 * the summary and note panels, geometry and fonts. Note dialogs are answered by ModalAnswer
 * callbacks, and the scale is a TDymoScale over a fake HID controller. TearDown destroys the form
 * before the catalogue and before clearing the shared user.
 */
#include "shell/FormMain.h"

#include "ScopedCatalogue.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "backoffice/scale/DymoScale.h"
#include "core/NumberText.h"
#include "core/ViewSettings.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/buttons/RestOrderItemButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameProducts.h"
#include "screens/order/FrameOrder.h"
#include "screens/summary/FormOrderNote.h"
#include "screens/summary/FrameDeskNoteSummary.h"
#include "screens/summary/FrameOrderSummary.h"
#include "shell/MainLifecycle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// An existing product in category 1 with only a normal price and the "FULL" VAT code set; every
// other field keeps its TDataProduct default.
std::unique_ptr<TDataProduct> Product(int aID, const QString& aName, Extended aPrice) {
    auto product = std::make_unique<TDataProduct>();
    product->ID = aID;
    product->Exists = true;
    product->Name = aName;
    product->IDCategory = 1;
    product->PriceNormal = aPrice;
    product->VatNormal = QStringLiteral("FULL");
    return product;
}

// Passed to ScopedCatalogue as a factory; both products share category 1, so one category screen
// shows both buttons.
TOwningList<TDataProduct> Catalogue() {
    TOwningList<TDataProduct> products;
    products.push_back(Product(1, QStringLiteral("Pivo"), 45));
    products.push_back(Product(2, QStringLiteral("Guláš"), 150));
    return products;
}

// A signed-in waiter on a 1280 × 800 main window whose one category holds Pivo (45) and
// Guláš (150).
class FormMainTest : public ::testing::Test {
protected:
    // The shared user is cleared and set up as ID 7 and a manager before the form exists, so the
    // form is built with someone already signed in.
    void SetUp() override {
        GetUser().ClearData();
        GetUser().ID = 7;
        GetUser().Exists = true;
        GetUser().IsManager = true;
        fCatalogue = std::make_unique<ScopedCatalogue>(Catalogue);

        fForm = std::make_unique<TFormMain>(TMainServices{});
        // Stopped right after construction and before show; the sign-in this timer would start is
        // replaced by the user set above.
        fForm->Lifecycle().TimerStart.stop(); // signed in above, not through the window
        fForm->resize(1280, 800);
        fForm->show();
        fForm->PrepareWorkingScreens();
        // Every test begins with table 1, "Bar", on the bill.
        ShowTable(1, QStringLiteral("Bar"));
    }

    // The bill shows that table; no server answers here, so it starts empty.
    void ShowTable(int aID, const QString& aName) {
        // A local record with only ID, name and Exists set; the table-switching checks rely on
        // SetDesk emptying the bill, its discount and its note.
        TDataDesk desk;
        desk.ID = aID;
        desk.Name = aName;
        desk.Exists = true;
        fForm->MainBill().SetDesk(&desk);
    }

    // The form goes first, then the catalogue its buttons were made from, then the shared user
    // data, so the next test starts from nothing.
    void TearDown() override {
        fForm.reset();
        fCatalogue.reset();
        GetUser().ClearData();
    }

    // Looks a child up by object name anywhere under the form; a missing one is reported with its
    // name by EXPECT_NE.
    template <class T> T& Part(const char* aName) {
        T* part = fForm->findChild<T*>(QString::fromLatin1(aName));
        EXPECT_NE(nullptr, part) << aName;
        return *part;
    }
    TFrameOrderSummary& Summary() { return Part<TFrameOrderSummary>("FrameOrderSummary"); }
    TFrameDeskNoteSummary& DeskNote() { return Part<TFrameDeskNoteSummary>("FrameDeskNote"); }
    TFrameOrder& Bill() { return fForm->Bill(); }
    TFrameCalculator& Keypad() { return fForm->Keypad(); }

    // Matches on the button's text, so it returns the first product button showing that name, or
    // null when the product grid shows none.
    TRestFoodButton* ProductButton(const QString& aName) {
        for (auto* button : fForm->Products().findChildren<TRestFoodButton*>())
            if (button->text() == aName)
                return button;
        return nullptr;
    }
    // ASSERT_NE here only leaves this helper; the calling test goes on after a failed lookup.
    void TapProduct(const QString& aName) {
        TRestFoodButton* button = ProductButton(aName);
        ASSERT_NE(nullptr, button) << aName.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // A key pressed where the keyboard would send it.
    void Press(Qt::Key aKey, Qt::KeyboardModifiers aModifiers = {}) {
        // Falls back to the form when nothing has focus, so keys the window handles itself still
        // arrive.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : fForm.get(), aKey, aModifiers);
    }
    // Lines are looked up by their distance from the newest, so 0 is the line just tapped.
    const TBillLine& Line(int aIndexFromNewest) {
        return *fForm->MainBill().Lines().at(aIndexFromNewest);
    }
    // The button is found through the line's Key, so it is the very widget the bill shows for that
    // line.
    TRestOrderItemButton* LineButton(int aIndexFromNewest) {
        return Bill().GetItemButton(Line(aIndexFromNewest).Key);
    }

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    std::unique_ptr<ScopedCatalogue> fCatalogue;
    std::unique_ptr<TFormMain> fForm;
};

// Worked total: Pivo adds 45; the keypad's 2 sets the count of the next tap, so Guláš adds 2 × 150
// = 300 and Celkem reads 345.
TEST_F(FormMainTest, ProductTapsUpdateTheSummaryUnderTheBill) {
    TFrameOrderSummary& summary = Summary();
    TapProduct(QStringLiteral("Pivo"));
    EXPECT_EQ(DisplayPrice(45), summary.LabelCelkem()->text());
    Keypad().Button2->click();
    TapProduct(QStringLiteral("Guláš"));
    EXPECT_EQ(DisplayPrice(345), summary.LabelCelkem()->text());

    // Only the bar and "Celkem", at the bill's left and width, ending with the keypad.
    EXPECT_EQ(68, summary.height());
    // The summary is 68 high and the bill ends above it: 800 − 68 − 108 = 624 for the bill.
    EXPECT_TRUE(summary.isVisible());
    EXPECT_EQ(Bill().x(), summary.x());
    EXPECT_EQ(Bill().width(), summary.width());
    EXPECT_EQ(Keypad().geometry().bottom(), summary.geometry().bottom());
    EXPECT_EQ(800 - 68 - 108, Bill().height());

    // A table discount adds its row; the summary grows upwards and the bill gives way.
    fForm->MainBill().AddDeskDiscount(QStringLiteral("$"), 45, 0);
    // The discount row takes the summary from 68 to 100; its bottom stays on the keypad's, so the
    // bill loses 32 and Celkem drops from 345 to 300.
    EXPECT_EQ(100, summary.height());
    EXPECT_FALSE(summary.PanelSlevaCelyStul()->isHidden());
    EXPECT_EQ(QStringLiteral("- ") + DisplayPrice(45), summary.LabelSlevyStul()->text());
    EXPECT_EQ(DisplayPrice(300), summary.LabelCelkem()->text());
    EXPECT_EQ(Keypad().geometry().bottom(), summary.geometry().bottom());
    EXPECT_EQ(800 - 100 - 108, Bill().height());

    // A bill emptied for another table shows nothing to pay.
    ShowTable(2, QStringLiteral("Stůl 2"));
    // Switching tables drops the discount row too, so the summary is back to 68.
    EXPECT_EQ(DisplayPrice(0), summary.LabelCelkem()->text());
    EXPECT_EQ(68, summary.height());
}

// Each note dialog is recorded (title, note it opened with, geometry), given the text in typed,
// and closed through its close button; the test changes typed before each click.
TEST_F(FormMainTest, NoteKeyEditsTheCheckedLineOrTheTableNoteShownAboveTheSummary) {
    struct Opened {
        QString title;
        QString shown;
        QRect geometry;
    };
    std::vector<Opened> opened;
    QString typed;
    ModalAnswer noteDialog([&](QDialog& aDialog) {
        // A dialog of any other type makes the reference cast throw std::bad_cast, ending the test
        // there.
        auto& dialog = dynamic_cast<TFormOrderNote&>(aDialog);
        opened.push_back({dialog.Label1()->text(), dialog.GetNote(), dialog.geometry()});
        dialog.MemoText()->setPlainText(typed);
        dialog.ButtonClose()->click();
        return dialog.result();
    });
    TapProduct(QStringLiteral("Pivo"));
    // Clicking the line's button checks it, and a checked line is what the note key edits.
    QTest::mouseClick(LineButton(0), Qt::LeftButton);
    ASSERT_TRUE(Keypad().ButtonPoznamka->isEnabled());

    typed = QStringLiteral("Bez pěny");
    Keypad().ButtonPoznamka->click();
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(QStringLiteral("Poznámka k položce - (80 znaků)"), opened[0].title);
    const TFrameProducts& products = fForm->Products();
    // The dialog opens 8 pixels inside the products frame's top-left corner and spans the products
    // and keypad widths less 14.
    EXPECT_EQ(products.mapToGlobal(QPoint(8, 8)), opened[0].geometry.topLeft());
    EXPECT_EQ(products.width() + Keypad().width() - 14, opened[0].geometry.width());
    EXPECT_EQ(QStringLiteral("Bez pěny"), Line(0).Note.str());
    EXPECT_TRUE(LineButton(0)->isVisible()); // still placed with its new note
    EXPECT_FALSE(DeskNote().isVisible());    // a line's note is not the table's

    // With no line checked (as Esc leaves the bill) the key edits the table note.
    Bill().CheckAll(false);
    typed = QStringLiteral("Stůl u okna");
    Keypad().ButtonPoznamka->click();
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ(QStringLiteral("Poznámka k objednávce - (80 znaků)"), opened[1].title);
    // The table had no note yet, so its dialog opens empty.
    EXPECT_EQ(QString(), opened[1].shown);
    EXPECT_EQ(QStringLiteral("Stůl u okna"), fForm->MainBill().Note());
    EXPECT_EQ(QStringLiteral("Bez pěny"), Line(0).Note.str());
    EXPECT_TRUE(fForm->MainBill().Changed());

    TFrameDeskNoteSummary& note = DeskNote();
    ASSERT_TRUE(note.isVisible());
    EXPECT_EQ(QStringLiteral("Stůl u okna"), note.MemoText()->toPlainText());
    EXPECT_EQ(Bill().x(), note.x());
    EXPECT_EQ(Bill().width(), note.width());
    // An 8-pixel gap sits between the note panel and the summary, and the bill gives up the
    // panel's height plus that gap.
    EXPECT_EQ(Summary().y() - 8, note.geometry().bottom() + 1);
    EXPECT_EQ(800 - 68 - 108 - note.height() - 8, Bill().height());

    // The layout keeps the key for the table's note while no line is checked. The dialog
    // opens with the note as it stands; emptied, the panel goes.
    EXPECT_TRUE(Keypad().ButtonPoznamka->isEnabled());
    EXPECT_EQ(QStringLiteral("Poznámka k účtu"), Keypad().ButtonPoznamka->text());
    // Typing nothing empties the table note, which hides its panel.
    typed.clear();
    Keypad().ButtonPoznamka->click();
    ASSERT_EQ(3u, opened.size());
    EXPECT_EQ(QStringLiteral("Stůl u okna"), opened[2].shown);
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(800 - 68 - 108, Bill().height());

    // A bill cleared for another table takes its note panel with it.
    fForm->MainBill().SetNote(QStringLiteral("Stůl u okna"));
    // SetNote shows the panel without going through the dialog.
    ASSERT_TRUE(note.isVisible());
    ShowTable(2, QStringLiteral("Stůl 2"));
    // The fresh desk of ShowTable carries no note, so the panel hides and the bill regains its
    // full height.
    EXPECT_FALSE(note.isVisible());
    EXPECT_EQ(800 - 68 - 108, Bill().height());
}

// The width decides the display: 1099 is small, 1100 is large, and each switch redoes the fonts,
// button heights and the user label's place.
TEST_F(FormMainTest, ResizeRecomputesTheViewAndLaysTheGridsOutAgain) {
    TapProduct(QStringLiteral("Pivo"));
    const TViewSettings large = ViewSettings();
    ASSERT_TRUE(large.DisplayLarge);
    QLabel& user = Part<QLabel>("LabelLogedUser");
    EXPECT_EQ(76, ProductButton(QStringLiteral("Pivo"))->height());
    EXPECT_EQ(76, LineButton(0)->height());
    EXPECT_EQ(72, user.x());
    EXPECT_TRUE(Part<QLabel>("Image3").isVisible());

    fForm->resize(1099, 700);
    // QTRY_VERIFY keeps processing events until the check holds or times out, so the view may be
    // recomputed after resize() returns.
    QTRY_VERIFY(!ViewSettings().DisplayLarge);
    // The default zoom on a small display: Tahoma 9, keypad digits 11, buttons 65 high.
    EXPECT_EQ(QStringLiteral("Tahoma"), ViewSettings().FontName);
    EXPECT_EQ(65, ProductButton(QStringLiteral("Pivo"))->height());
    EXPECT_EQ(65, LineButton(0)->height());
    EXPECT_EQ(11, Keypad().Button7->font().pointSize());
    EXPECT_EQ(9, Keypad().ButtonPlatba->font().pointSize());
    EXPECT_EQ(9, user.font().pointSize());
    EXPECT_EQ(10, user.x());
    EXPECT_FALSE(Part<QLabel>("Image3").isVisible());

    fForm->resize(1100, 700); // exactly 1100 counts as large
    QTRY_VERIFY(ViewSettings().DisplayLarge);
    // Back at 1100 the settings equal those taken first, so nothing of the small view is carried
    // over.
    EXPECT_EQ(large, ViewSettings());
    EXPECT_EQ(76, ProductButton(QStringLiteral("Pivo"))->height());
    EXPECT_EQ(18, Keypad().Button7->font().pointSize());
    EXPECT_EQ(72, user.x());
}

TEST_F(FormMainTest, OnlyAManagerGetsTheSettingsAndDiscountKeys) {
    // false comes first because the fixture's user is a manager, so the first pass shows both keys
    // turning off.
    for (const bool manager : {false, true}) {
        GetUser().IsManager = manager;
        fForm->RefreshAccess();
        EXPECT_EQ(manager, Keypad().ButtonSpravce->isEnabled()) << manager;
        EXPECT_EQ(manager, Keypad().ButtonSleva->isEnabled()) << manager;
    }
}

TEST_F(FormMainTest, ALongTableNoteIsShownOnAllTheLinesItWrapsTo) {
    fForm->MainBill().SetNote(QStringLiteral("Krátká"));
    // The height for a one-line note is the base the wrapped note must exceed.
    const int oneLine = DeskNote().height();
    const QString longNote = QStringLiteral(
        "Host u okna chce jídlo bez cibule a česneku, pivo až po hlavním chodu a účet zvlášť");
    fForm->MainBill().SetNote(longNote);
    ASSERT_TRUE(DeskNote().isVisible());
    auto* text = DeskNote().findChild<QPlainTextEdit*>();
    ASSERT_NE(nullptr, text);
    EXPECT_GT(DeskNote().height(), oneLine);
    // Every line the editor wrapped the note to has its room.
    ASSERT_GT(text->document()->lineCount(), 1);
    // Each wrapped line needs LineHeight() of the panel, so the editor must be at least lines ×
    // LineHeight() high.
    EXPECT_GE(text->height(), text->document()->lineCount() * DeskNote().LineHeight());
}

TEST_F(FormMainTest, TheStatusBarIsWhiteOnItsDarkBackground) {
    fForm->SetStatusBar(QStringLiteral("Připojeno k \"127.0.0.1:3333\""));
    QWidget& bar = Part<QWidget>("FrameStatus");
    const QRect text = bar.findChild<QLabel*>(QStringLiteral("LabelStatus"))->geometry();
    // The status label's rectangle in the rendered bar must hold more than 20 white pixels and no
    // black one.
    const QImage painted = Render(bar);
    EXPECT_GT(CountColor(painted, text, Qt::white), 20);
    EXPECT_EQ(0, CountColor(painted, text, Qt::black));
}

TEST_F(FormMainTest, EscapeInTheNoteDialogKeepsTheTypedNote) {
    // The dialog runs for real here: Escape reaches it as a keyboard would send it.
    ModalAnswer realDialog([](QDialog& aDialog) {
        auto& dialog = dynamic_cast<TFormOrderNote&>(aDialog);
        // A zero-delay shot fires once exec() runs its loop, so the keys reach the open dialog:
        // Escape in the memo, then on the dialog, and 50 ms later the close button; the note must
        // survive both Escapes.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QTest::keyClicks(dialog.MemoText(), QStringLiteral("Bez cibule"));
            QTest::keyClick(dialog.MemoText(), Qt::Key_Escape);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            QTimer::singleShot(50, &dialog, [&dialog] { dialog.ButtonClose()->click(); });
        });
        return dialog.exec();
    });
    TapProduct(QStringLiteral("Pivo"));
    QTest::mouseClick(LineButton(0), Qt::LeftButton);
    // Unchecking every line makes the note key edit the table's note instead of the line's.
    Bill().CheckAll(false); // the table's note
    ASSERT_TRUE(Keypad().ButtonPoznamka->isEnabled());
    Keypad().ButtonPoznamka->click();
    EXPECT_EQ(QStringLiteral("Bez cibule"), fForm->MainBill().Note());
}

// One scale reporting 1.5 kg.
class OneReportScale : public THidController {
    // Gives its report on the first Read and 0 on every later one.
    class Device : public THidDevice {
    public:
        int Read(std::span<uint8_t> aBuffer) override {
            static constexpr uint8_t kReport[] = {3, 4, 2, 0, 0xDC, 0x05}; // 1500 g
            if (fRead)
                return 0;
            fRead = true;
            // The copy writes six bytes without checking the span's size, so the caller's buffer
            // must hold at least that many.
            std::copy(std::begin(kReport), std::end(kReport), aBuffer.begin());
            return static_cast<int>(std::size(kReport));
        }
        bool fRead = false;
    };

public:
    // One device with the scale's first product ID, under whatever vendor ID was asked for.
    std::vector<THidDeviceInfo> Enumerate(uint16_t aVendorID) override {
        return {{QStringLiteral("scale"), aVendorID, TDymoScale::kFirstProductID}};
    }
    // Any path opens a new Device, and each new one reads its report once.
    std::unique_ptr<THidDevice> Open(const QString&) override { return std::make_unique<Device>(); }
};

TEST_F(FormMainTest, BackOfficeKeysReachTheirWindowsAndNumpadStarTakesTheWeight) {
    QStringList shown;
    // Hooks for the closing, stock-taking and menu windows; the last two are left empty.
    fForm->SetBackOfficeHooks({[&] { shown << QStringLiteral("uzávěrka"); },
                               [&] { shown << QStringLiteral("inventura"); },
                               [&] { shown << QStringLiteral("lístek"); },
                               {},
                               {}});
    Part<TRestActionButton>("ButtonUzaverka").click();
    Part<TRestActionButton>("ButtonInventura").click();
    // Activated and waited for so the function keys are delivered to this window; F8, F5 and F9
    // repeat the two clicks and then open the menu.
    fForm->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fForm.get()));
    for (const Qt::Key key : {Qt::Key_F8, Qt::Key_F5, Qt::Key_F9})
        Press(key);
    EXPECT_EQ(QStringList({QStringLiteral("uzávěrka"), QStringLiteral("inventura"),
                           QStringLiteral("uzávěrka"), QStringLiteral("inventura"),
                           QStringLiteral("lístek")}),
              shown);

    // No scale: the key leaves the keypad alone.
    Press(Qt::Key_Asterisk, Qt::KeypadModifier);
    // The keypad keeps its "1" while no scale is set.
    EXPECT_EQ(QStringLiteral("1"), Keypad().EditInput->text());

    auto scale = std::make_unique<TDymoScale>(nullptr, std::make_unique<OneReportScale>());
    // Devices are found first, then the one report is read, so the scale already holds its weight
    // when the form takes it.
    scale->CheckDevices();
    scale->ReadReports();
    fForm->SetDymoScale(std::move(scale));
    Press(Qt::Key_Asterisk, Qt::KeypadModifier);
    // FloatToStr formats 1.5 as the program does, so the check does not depend on the decimal
    // separator.
    EXPECT_EQ(FloatToStr(1.5L), Keypad().EditInput->text());
}

} // namespace
