/*
 * Drives a shown TFormMain through sign-ins, logouts and chip switches to check that one waiter's
 * keypad state, product panel and rights do not carry over to the next. The fixture injects
 * TMainServices whose sign-in callbacks sign in whichever Waiter fNext names, and the dialog
 * callback also counts its calls in fSignIns. A test sets fNext before the action that leads to
 * the next sign-in, then waits for the count to rise. A ScopedCatalogue holding one product in
 * category 1 feeds the panels, and teardown removes the form, the catalogue and the user in that
 * order.
 */
#include "ScopedCatalogue.h"
#include "TestSupport.h"
#include "WidgetTestSupport.h"
#include "api/ConnectionState.h"
#include "records/DataUser.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/calculator/FrameCalculator.h"
#include "screens/catalogue/FrameProducts.h"
#include "shell/FormMain.h"
#include "shell/MainLifecycle.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

// Waiters taking turns on one terminal: what one leaves behind must not reach the next.
namespace {

struct Waiter {
    int id;
    QString name;
    bool manager;
};

const Waiter kManager{1, QStringLiteral("Jana Nováková"), true};
const Waiter kWaiter{2, QStringLiteral("Petr Svoboda"), false};

// ClearData comes first, so nothing of the previous user is left before the new fields are set.
void SignInAs(const Waiter& aWaiter) {
    GetUser().ClearData();
    GetUser().ID = aWaiter.id;
    GetUser().Name = aWaiter.name;
    GetUser().IsManager = aWaiter.manager;
    GetUser().Exists = true;
}

// A single product in category 1, the only category ScopedCatalogue offers, so exactly one product
// button is expected; it is passed as a function and built anew on each request.
TOwningList<TDataProduct> Catalogue() {
    TOwningList<TDataProduct> products;
    auto product = std::make_unique<TDataProduct>();
    product->ID = 1;
    product->Exists = true;
    product->Name = QStringLiteral("Pivo");
    product->IDCategory = 1;
    product->PriceNormal = 45;
    products.push_back(std::move(product));
    return products;
}

class ShiftChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        GetUser().ClearData();
        fCatalogue = std::make_unique<ScopedCatalogue>(Catalogue);
        TMainServices services;
        // Only the dialog sign-in bumps the count; the chip tests read their results right after
        // Image3Click, without waiting.
        services.SignIn = [this](QWidget*) {
            ++fSignIns;
            SignInAs(fNext);
            return int(QDialog::Accepted);
        };
        services.ChipSignIn = [this](QWidget*) {
            SignInAs(fNext);
            return int(QDialog::Accepted);
        };
        services.ServerAddress = [] { return QStringLiteral("127.0.0.61"); };
        services.ServerPort = [] { return 3333; };
        fForm = std::make_unique<TFormMain>(std::move(services));
        fForm->resize(1280, 800);
        fForm->show();
    }

    void TearDown() override {
        // The form goes before the catalogue it reads from, and the user is cleared last.
        fForm.reset();
        fCatalogue.reset();
        GetUser().ClearData();
    }

    // Starts nothing itself: it names who signs in next and waits up to five seconds for a sign-in
    // the form starts.
    void SignInNext(const Waiter& aWaiter) {
        fNext = aWaiter;
        const int before = fSignIns;
        ASSERT_TRUE(WaitUntil([&] { return fSignIns > before; }, 5000));
    }
    // fNext is set before Logout, so the sign-in that follows it signs in aNext; the wait fails
    // the test if no sign-in comes within five seconds.
    void Logout(const Waiter& aNext) {
        fNext = aNext;
        const int before = fSignIns;
        fForm->Lifecycle().Logout();
        ASSERT_TRUE(WaitUntil([&] { return fSignIns > before; }, 5000));
    }
    // Counts only visible buttons captioned with the one catalogue product, so hidden buttons left
    // from an earlier state do not count.
    int ProductButtons() const {
        int shown = 0;
        for (auto* button : fForm->Products().findChildren<TRestFoodButton*>())
            shown += button->isVisible() && button->text() == u"Pivo" ? 1 : 0;
        return shown;
    }
    TFrameCalculator& Keypad() { return fForm->Keypad(); }
    // No server here: requests go unanswered, so the bar shows the user once one is answered.
    QString Status() {
        ConnectionState::Report(true);
        return fForm->StatusText();
    }

    ScopedWorkDir fDir;
    ScopedEnv fHome{"TAVERNICA_HOME", fDir.path()};
    BoxRecorder fBoxes;
    std::unique_ptr<ScopedCatalogue> fCatalogue;
    std::unique_ptr<TFormMain> fForm;
    // Who the next sign-in callback signs in; the manager unless a test changes it.
    Waiter fNext = kManager;
    int fSignIns = 0;
};

} // namespace

TEST_F(ShiftChangeTest, TheNextWaiterSeesTheProductsOfTheFirstCategoryAgain) {
    SignInNext(kManager);
    ASSERT_EQ(1, ProductButtons());
    Logout(kWaiter);
    EXPECT_EQ(1, ProductButtons());
    Logout(kManager);
    EXPECT_EQ(1, ProductButtons());
}

TEST_F(ShiftChangeTest, TheKeypadStartsFromOneForEveryWaiter) {
    SignInNext(kManager);
    // Typing 7 and switching halves on gives the logout below some state to reset.
    Keypad().Button7->click();
    Keypad().ButtonHalf->click();
    ASSERT_EQ(QStringLiteral("7"), Keypad().EditInput->text());
    ASSERT_TRUE(Keypad().Halfs());

    Logout(kWaiter);
    EXPECT_EQ(QStringLiteral("1"), Keypad().EditInput->text());
    EXPECT_FALSE(Keypad().Halfs());
    EXPECT_FALSE(Keypad().ButtonHalf->Checked());

    // A digit typed on a keyboard replaces the "1" shown.
    Keypad().EditInput->setFocus();
    // The first digit typed replaces the default count rather than appending to it, giving 3, not
    // 13.
    QTest::keyClick(Keypad().EditInput, Qt::Key_3);
    EXPECT_EQ(QStringLiteral("3"), Keypad().EditInput->text());
    EXPECT_EQ(3, Keypad().GetCount());
}

TEST_F(ShiftChangeTest, AChipSwitchBringsTheNewUsersRightsAndNameAtOnce) {
    SignInNext(kManager);
    ASSERT_TRUE(Keypad().ButtonSpravce->isEnabled());
    ASSERT_TRUE(Status().contains(kManager.name));

    // No dialog is involved: the assertions run right after Image3Click, so rights and status must
    // follow at once.
    fNext = kWaiter;
    fForm->Lifecycle().Image3Click();
    EXPECT_FALSE(Keypad().ButtonSpravce->isEnabled());
    EXPECT_FALSE(Keypad().ButtonSleva->isEnabled());
    EXPECT_TRUE(Status().contains(kWaiter.name)) << Status().toStdString();
    EXPECT_FALSE(Status().contains(kManager.name));

    fNext = kManager;
    fForm->Lifecycle().Image3Click();
    EXPECT_TRUE(Keypad().ButtonSpravce->isEnabled());
    EXPECT_TRUE(Keypad().ButtonSleva->isEnabled());
}
