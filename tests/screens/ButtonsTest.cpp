/*
 * Paints each kind of Rest button into a PaintRecorder or an image and checks where captions,
 * prices and stripes land, with their colours and fonts. It also checks the click and checking
 * behaviour of order and order-item buttons. Most tests set a button up with Prepare, paint it,
 * then look texts up by content through Text. OrderButtonTexts and the check box pictures are
 * checked directly as plain functions.
 */
#include "PaintRecorder.h"
#include "WidgetTestSupport.h"
#include "core/DateTime.h"
#include "screens/buttons/CheckBoxPictures.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestCategoryButton.h"
#include "screens/buttons/RestDeskButton.h"
#include "screens/buttons/RestFoodButton.h"
#include "screens/buttons/RestOrderButton.h"
#include "screens/buttons/RestOrderItemButton.h"

#include <QFontMetrics>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

const QColor kOrange{0xE8, 0x8B, 0x06};

// Dosis-Medium at 12 points; LineHeight measures the same font, so the text offsets below follow
// it.
QFont ButtonFont() {
    return QFont(QStringLiteral("Dosis-Medium"), 12);
}

// Sets caption, font and size before painting; any button type with setText, setFont and resize
// fits.
template <class Button> void Prepare(Button& aButton, const QString& aCaption, QSize aSize) {
    aButton.setText(aCaption);
    aButton.setFont(ButtonFont());
    aButton.resize(aSize);
}

int LineHeight() {
    return QFontMetrics(ButtonFont()).height();
}

// On a missing text it records a failure and returns one shared empty record, so later field
// checks fail instead of dereferencing null.
const RecordedText& Text(const PaintRecorder& aRecorder, const QString& aText) {
    const RecordedText* found = aRecorder.Find(aText);
    if (!found) {
        static const RecordedText none;
        ADD_FAILURE() << "not drawn: " << aText.toStdString();
        return none;
    }
    return *found;
}

} // namespace

TEST(RestCategoryButton, CentresItsCaptionInThreeLinesAtMost) {
    TRestCategoryButton button;
    // Default size is 97 by 76. The height is then raised to 200, so a centred block of three
    // lines has its middle line at y 100.
    EXPECT_EQ(button.size(), QSize(97, 76));
    Prepare(button, QStringLiteral("Teplé nápoje a polévky dne z domácí kuchyně"), {97, 200});
    button.SetBackColor(kOrange);
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    ASSERT_EQ(recorder.texts.size(), 3u);
    // The long caption needs more than three lines, so the third is cut with " ...".
    EXPECT_TRUE(recorder.texts.back().text.endsWith(QStringLiteral(" ...")));
    const QRectF& middle = recorder.texts[1].box;
    EXPECT_NEAR(middle.center().y(), 100, 1.0);
    // The first fill is the background, painted in the back colour.
    EXPECT_EQ(recorder.fills.front().color, kOrange);
}

TEST(RestFoodButton, CaptionTopLeftInTwoLinesAndPriceBottomRight) {
    TRestFoodButton button;
    Prepare(button, QStringLiteral("Svíčková na smetaně s karlovarským knedlíkem a brusinkami"),
            {150, 90});
    button.SetBackColor(kOrange);
    button.SetFontColor(Qt::white);
    button.SetPrice(149);
    QFont priceFont;
    priceFont.setBold(true);
    // Only boldness shows through from this default-family font, because the price keeps the
    // button font's family, as checked below.
    button.SetPriceFont(priceFont);
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    EXPECT_EQ(recorder.fills.front().color, kOrange);
    ASSERT_EQ(recorder.texts.size(), 3u);
    // The caption starts at the inset (7, 7) and wraps to two lines. The second line is one line
    // height lower and is cut.
    EXPECT_EQ(recorder.texts[0].box.topLeft(), QPointF(7, 7));
    EXPECT_TRUE(recorder.texts[1].text.endsWith(QStringLiteral(" ...")));
    EXPECT_EQ(recorder.texts[1].box.top(), 7 + LineHeight());
    const RecordedText& price = Text(recorder, DisplayPrice(149));
    // The price sits at the bottom-right inset, with its right edge at 150 - 7 = 143 and its top
    // at 90 - 7 - line height.
    EXPECT_NEAR(price.box.right(), 150 - 7, 1.0);
    EXPECT_NEAR(price.box.top(), 90 - 7 - LineHeight(), 1.0);
    EXPECT_TRUE(price.font.bold());
    EXPECT_EQ(price.font.family(), ButtonFont().family());
    EXPECT_EQ(price.color, QColor(Qt::white));
}

TEST(RestFoodButton, DisabledIsGreyWithGreyText) {
    TRestFoodButton button;
    Prepare(button, QStringLiteral("Pivo"), {120, 76});
    button.SetBackColor(kOrange);
    button.SetFontColor(Qt::white);
    button.setEnabled(false);
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    // Disabled overrides the set colours: a 0x80 grey fill and 0x9E grey for every string. The
    // rendered pixel confirms the fill.
    EXPECT_EQ(recorder.fills.front().color, QColor(0x80, 0x80, 0x80));
    for (const RecordedText& text : recorder.texts)
        EXPECT_EQ(text.color, QColor(0x9E, 0x9E, 0x9E)) << text.text.toStdString();
    EXPECT_EQ(Render(button).pixelColor(2, 2), QColor(0x80, 0x80, 0x80));
}

TEST(RestFoodButton, EmptyCaptionDrawsNoCaption) {
    TRestFoodButton button;
    Prepare(button, QString(), {120, 76});
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);
    // Only the price is drawn, even when it is zero.
    ASSERT_EQ(recorder.texts.size(), 1u);
    EXPECT_EQ(recorder.texts[0].text, DisplayPrice(0));
}

TEST(RestDeskButton, CaptionAndPriceAtFixedInsets) {
    TRestDeskButton button;
    Prepare(button, QStringLiteral("Stůl 12"), {140, 100});
    QFont priceFont(QStringLiteral("Tahoma"), 14);
    button.SetPriceFont(priceFont);
    button.SetPriceFontColor(Qt::yellow);
    button.SetPrice(1250);
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    // Desk buttons use insets of 10 across and 12 down for both caption and price. The price font
    // is used whole, family included.
    EXPECT_EQ(Text(recorder, QStringLiteral("Stůl 12")).box.topLeft(), QPointF(10, 12));
    const RecordedText& price = Text(recorder, DisplayPrice(1250));
    EXPECT_NEAR(price.box.right(), 140 - 10, 1.0);
    EXPECT_NEAR(price.box.bottom(), 100 - 12, 1.0);
    EXPECT_EQ(price.color, QColor(Qt::yellow));
    EXPECT_EQ(price.font.family(), QStringLiteral("Tahoma"));
}

TEST(RestOrderItemButton, ShowsUnitPriceCountsAndTotal) {
    TRestOrderItemButton button;
    Prepare(button, QStringLiteral("Pivo"), {300, 76});
    button.SetPrice(20);
    button.SetItemsCount(3);
    button.SetAddingCountInfo(QStringLiteral(" (1 nové)"));
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    const int stripe = 6; // 2 % of 300
    // Unit price, counts and total share one bottom row, whose top is 76 - 7 - line height.
    const int bottom = 76 - 7 - LineHeight();
    const RecordedText& caption = Text(recorder, QStringLiteral("Pivo"));
    // The caption starts after the 6-pixel stripe, a 1-pixel gap and the 7 inset, at x 14.
    EXPECT_EQ(caption.box.topLeft(), QPointF(stripe + 1 + 7, 7));
    EXPECT_TRUE(caption.font.bold());
    const RecordedText& unit = Text(recorder, DisplayPrice(20));
    EXPECT_EQ(unit.box.left(), stripe + 1 + 7);
    EXPECT_NEAR(unit.box.top(), bottom, 1.0);
    EXPECT_FALSE(unit.font.bold());
    // The counts text joins the count, " ks" and the adding info. It is centred between the
    // stripe's end and the right edge.
    const RecordedText& counts = Text(recorder, QStringLiteral("3 ks (1 nové)"));
    EXPECT_NEAR(counts.box.center().x(), (stripe + 1 + 300) / 2.0, 1.0);
    EXPECT_NEAR(counts.box.top(), bottom, 1.0);
    // The total is price × count, 20 × 3 = 60, drawn bold and black by default.
    const RecordedText& total = Text(recorder, DisplayPrice(60));
    EXPECT_NEAR(total.box.right(), 300 - 7, 1.0);
    EXPECT_TRUE(total.font.bold());
    EXPECT_EQ(total.color, QColor(Qt::black));
}

TEST(RestOrderItemButton, DiscountLimitsTheCaptionToOneLine) {
    TRestOrderItemButton button;
    Prepare(button, QStringLiteral("Smažený sýr s hranolky a tatarskou omáčkou extra velký"),
            {200, 90});
    button.SetNote(QStringLiteral("bez soli"));
    button.SetPrice(150);
    button.SetItemsCount(2);
    // Collects bold texts above y 45, the upper half of 90, which are the caption lines.
    const auto captionLines = [&] {
        PaintRecorder recorder(button.size());
        RecordPaint(button, recorder);
        QStringList lines;
        for (const RecordedText& text : recorder.texts)
            if (text.font.bold() && text.box.top() < 45)
                lines << text.text;
        return lines;
    };
    const QStringList twoLines = captionLines();
    // Without a discount the caption may take two lines, with the second cut.
    ASSERT_EQ(twoLines.size(), 2);
    EXPECT_TRUE(twoLines[1].endsWith(QStringLiteral(" ...")));

    // The leading space of the info falls away with the empty first word.
    button.SetDiscountInfo(QStringLiteral(" - 10%"));
    button.SetDiscount(30);
    const QStringList oneLine = captionLines();
    // Once a discount is set, the caption is limited to one line, leaving the middle row free.
    ASSERT_EQ(oneLine.size(), 1);
    EXPECT_TRUE(oneLine[0].endsWith(QStringLiteral(" ...")));

    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);
    const RecordedText& info = Text(recorder, QStringLiteral("- 10%"));
    const RecordedText& discount = Text(recorder, DisplayPrice(-30));
    // Info and discount amount are centred on the middle row at y 45, and the amount is
    // right-aligned at 200 - 7.
    EXPECT_NEAR(info.box.center().y(), 45, 1.0);
    EXPECT_NEAR(discount.box.center().y(), 45, 1.0);
    EXPECT_NEAR(discount.box.right(), 200 - 7, 1.0);
    // The total becomes 150 × 2 - 30 = 270.
    EXPECT_NE(recorder.Find(DisplayPrice(270)), nullptr);
}

TEST(RestOrderItemButton, NoteFollowsTheCaption) {
    TRestOrderItemButton button;
    Prepare(button, QStringLiteral("Pivo"), {300, 76});
    button.SetNote(QStringLiteral("bez pěny"));
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);
    // A note is added after the caption in brackets, following a space.
    EXPECT_NE(recorder.Find(QStringLiteral("Pivo (bez pěny)")), nullptr);
}

TEST(RestOrderItemButton, CheckedIsBlueWithWhiteTextAndKeepsItsStripe) {
    const QColor category(0x27, 0xAE, 0x60);
    for (const TBackColorPosition position : {bcpLeft, bcpRight}) {
        SCOPED_TRACE(position);
        TRestOrderItemButton button;
        Prepare(button, QStringLiteral("Kofola"), {400, 76});
        button.SetBackColor(category);
        button.SetBackColorPosition(position);
        button.SetChecked(true);
        const QImage image = Render(button);
        // The stripe is 2 % of 400 = 8 pixels wide on the chosen side. It keeps the category
        // colour while the body turns blue.
        const QRect stripe = position == bcpLeft ? QRect(0, 0, 8, 76) : QRect(392, 0, 8, 76);
        EXPECT_EQ(CountColor(image, stripe, category), 8 * 76);
        EXPECT_EQ(image.pixelColor(200, 3), QColor(0, 0, 0xFF));
        // x 8 is the first pixel after a left stripe and 391 the last before a right one. The
        // 1-pixel gap takes the checked blue as well.
        const int gap = position == bcpLeft ? 8 : 391;
        EXPECT_EQ(image.pixelColor(gap, 3), QColor(0, 0, 0xFF));

        PaintRecorder recorder(button.size());
        RecordPaint(button, recorder);
        for (const RecordedText& text : recorder.texts)
            EXPECT_EQ(text.color, QColor(Qt::white)) << text.text.toStdString();
        const qreal left = Text(recorder, QStringLiteral("Kofola")).box.left();
        // The caption's left edge is 8 + 1 + 7 = 16 after a left stripe, or just the 7 inset when
        // the stripe is on the right.
        EXPECT_EQ(left, position == bcpLeft ? 8 + 1 + 7 : 7);
    }
}

TEST(RestOrderItemButton, ClickTogglesThenNotifiesClickedAndButtonClicked) {
    TRestOrderItemButton button;
    button.resize(200, 76);
    QStringList events;
    QObject::connect(&button, &QAbstractButton::clicked,
                     [&] { events << (button.Checked() ? u"clicked checked"_s : u"clicked"_s); });
    QObject::connect(&button, &TBaseRestButton::ButtonClicked, [&](TBaseRestButton* aButton) {
        EXPECT_EQ(aButton, &button);
        events << u"ButtonClicked"_s;
    });

    QTest::mouseClick(&button, Qt::LeftButton);
    // A mouse click toggles the check before clicked is emitted. ButtonClicked follows, carrying
    // the button itself.
    EXPECT_EQ(events, QStringList({u"clicked checked"_s, u"ButtonClicked"_s}));
    button.click();
    EXPECT_FALSE(button.Checked());
    // click() goes the same way: it unchecks and adds two more events.
    EXPECT_EQ(events.size(), 4);
}

TEST(RestOrderItemButton, DisabledCheckingIgnoresClicks) {
    TRestOrderItemButton button;
    button.resize(200, 76);
    button.SetChecked(true);
    button.SetDisableChecking(true);
    QSignalSpy clicked(&button, &QAbstractButton::clicked);
    QSignalSpy notified(&button, &TBaseRestButton::ButtonClicked);

    // Mouse click, programmatic click and the space key are all ignored while checking is
    // disabled: no toggle and neither signal.
    QTest::mouseClick(&button, Qt::LeftButton);
    button.click();
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(clicked.count(), 0);
    EXPECT_EQ(notified.count(), 0);

    // After re-enabling, one click toggles and emits clicked once.
    button.SetDisableChecking(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(RestOrderItemButton, OrderItemIsOwnedAndMadeOnce) {
    TRestOrderItemButton button;
    button.OrderItem().Name = QStringLiteral("Pivo");
    // OrderItem returns the same object on each call, so edits through one call are seen by the
    // next.
    EXPECT_EQ(&button.OrderItem(), &button.OrderItem());
    EXPECT_EQ(QString(button.OrderItem().Name), QStringLiteral("Pivo"));
}

TEST(RestOrderButton, SyncStateTextsAndStripe) {
    struct Case {
        const char* name;
        bool eetEnabled;
        TDateTime eetSynced;
        QString eetMessage;
        TDateTime tvSynced;
        QString eet;
        QString server;
        QColor stripe;
    };
    const TDateTime sent = EncodeDate(2024, 3, 1);
    const QString waiting = QStringLiteral("Čeká na synchronizaci");
    // A nonzero TVSynced wins: both texts become OK with a green stripe, even while EET waits.
    // Otherwise the server text stays waiting. The stripe is red only while EET is enabled and
    // unsent, and yellow when sent or off. A message is added in brackets, and an empty one leaves
    // a trailing space.
    const Case cases[] = {
        {"EET waiting with message", true, 0, u"timeout"_s, 0, waiting + u" (timeout)"_s, waiting,
         Qt::red},
        {"EET waiting", true, 0, {}, 0, waiting + u' ', waiting, Qt::red},
        {"EET sent", true, sent, {}, 0, u"OK"_s, waiting, Qt::yellow},
        {"EET off", false, 0, {}, 0, u"Vypnuto"_s, waiting, Qt::yellow},
        {"on the server, EET off", false, 0, {}, sent, u"OK"_s, u"OK"_s, Qt::green},
        {"on the server, EET waiting", true, 0, u"x"_s, sent, u"OK"_s, u"OK"_s, Qt::green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDataOrder order;
        order.EETEnabled = c.eetEnabled;
        order.EETSynced = c.eetSynced;
        order.EETMessage = c.eetMessage;
        order.TVSynced = c.tvSynced;
        const OrderButtonTexts::TSyncState state = OrderButtonTexts::SyncState(order);
        EXPECT_EQ(state.EET, c.eet);
        EXPECT_EQ(state.Server, c.server);
        EXPECT_EQ(state.Stripe, c.stripe);
    }
}

TEST(RestOrderButton, PaintsTheOrder) {
    TRestOrderButton button;
    Prepare(button, QStringLiteral("Účet 42"), {600, 100});
    // Order returns a reference, so the fields set next are the ones painted.
    TDataOrder& order = button.Order();
    order.TVSynced = EncodeDate(2024, 3, 1);
    order.PaymentMethod = QStringLiteral("CREDIT_CARD");
    order.Typ = QStringLiteral("TAKEAWAY");
    order.User_Name = QStringLiteral("Jana");
    order.Items_Count = QStringLiteral("3");
    order.CreatedAt = EncodeDate(2024, 3, 1) + EncodeTime(14, 5, 9, 0);
    button.SetPrice(385);

    const QImage image = Render(button);
    // The order is synced to the server, so the stripe is green and 2 % of 600 = 12 pixels wide,
    // with a 0xC0 grey body.
    EXPECT_EQ(CountColor(image, QRect(0, 0, 12, 100), Qt::green), 12 * 100);
    EXPECT_EQ(image.pixelColor(300, 50), QColor(0xC0, 0xC0, 0xC0));

    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);
    // Payment and type codes appear as their display texts, and the count appears after the
    // "Položek:" label. The creation time is written as day, month name, year and time of day.
    for (const char* text : {"Účet 42", "Jana", "EET: OK", "Tavernica: OK", "Položek: 3",
                             "Kreditní karta", "S sebou / rozvoz", "1. března 2024 14:05:09"})
        EXPECT_NE(recorder.Find(QString::fromUtf8(text)), nullptr) << text;
    const RecordedText& price = Text(recorder, DisplayPrice(385));
    EXPECT_TRUE(price.font.bold());
    // The price is bold at 15 points and right-aligned to 600 - 7.
    EXPECT_EQ(price.font.pointSize(), 15);
    EXPECT_NEAR(price.box.right(), 600 - 7, 1.0);
}

TEST(RestOrderButton, TextsOfPaymentAndOrderType) {
    using namespace OrderButtonTexts;
    EXPECT_EQ(PaymentText(u"CASH"_s), u"Hotově"_s);
    EXPECT_EQ(PaymentText(u"ENTERPRISE_ACCOUNT"_s), u"Účet podniku"_s);
    EXPECT_EQ(PaymentText(u"TICKET"_s), u"Stravenky"_s);
    EXPECT_EQ(PaymentText(u"CREDIT_CARD"_s), u"Kreditní karta"_s);
    // Codes with no mapping come back unchanged.
    EXPECT_EQ(PaymentText(u"BITCOIN"_s), u"BITCOIN"_s);
    EXPECT_EQ(OrderTypeText(u"NORMAL"_s), u"Na místě"_s);
    EXPECT_EQ(OrderTypeText(u"TAKEAWAY"_s), u"S sebou / rozvoz"_s);
    EXPECT_EQ(OrderTypeText(u"DELIVERY"_s), u"DELIVERY"_s);
}

TEST(RestOrderButton, ClickTogglesBeforeClicked) {
    TRestOrderButton button;
    button.resize(200, 76);
    bool checkedInSlot = false;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { checkedInSlot = button.Checked(); });
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(checkedInSlot);
    button.click();
    EXPECT_FALSE(button.Checked());
}

TEST(RestActionButton, BackgroundByCheckAndEnabledState) {
    struct Case {
        const char* name;
        bool checked;
        bool enabled;
        QColor fill;
        QColor text;
    };
    // Checked turns the fill blue, and disabled turns it grey whether checked or not. The caption
    // is centred across, at x 60 of 120.
    const Case cases[] = {
        {"plain", false, true, kOrange, Qt::white},
        {"checked", true, true, QColor(0, 0, 0xFF), Qt::white},
        {"disabled", false, false, QColor(0x80, 0x80, 0x80), QColor(0x9E, 0x9E, 0x9E)},
        {"disabled checked", true, false, QColor(0x80, 0x80, 0x80), QColor(0x9E, 0x9E, 0x9E)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRestActionButton button;
        Prepare(button, QStringLiteral("Platba"), {120, 76});
        button.SetBackColor(kOrange);
        button.SetFontColor(Qt::white);
        button.SetChecked(c.checked);
        button.setEnabled(c.enabled);
        EXPECT_EQ(Render(button).pixelColor(3, 3), c.fill);
        PaintRecorder recorder(button.size());
        RecordPaint(button, recorder);
        const RecordedText& caption = Text(recorder, QStringLiteral("Platba"));
        EXPECT_EQ(caption.color, c.text);
        EXPECT_NEAR(caption.box.center().x(), 60, 1.0);
    }
}

TEST(RestActionButton, CheckBoxPictureBeforeALeftAlignedCaption) {
    TRestActionButton button;
    Prepare(button, QStringLiteral("Tisk účtenky"), {200, 60});
    button.SetDesignCheckbox(true);
    button.SetChecked(true);
    button.setEnabled(false);
    PaintRecorder recorder(button.size());
    RecordPaint(button, recorder);

    ASSERT_EQ(recorder.images.size(), 1u);
    // The picture goes at x 11 and is vertically centred: 30 is half of 60, and 9 is about half of
    // the picture's 19. Checked and disabled select CHECKED_D.
    EXPECT_EQ(recorder.images[0].topLeft, QPointF(11, 30 - 9));
    EXPECT_EQ(recorder.images[0].image, CheckBoxPicture(u"CHECKED_D"_s));
    const RecordedText& caption = Text(recorder, QStringLiteral("Tisk účtenky"));
    // With a picture, the caption is left-aligned after it at 10 + 20 (picture width) + 7 = 37,
    // and stays centred at y 30.
    EXPECT_EQ(caption.box.left(), 10 + 20 + 7);
    EXPECT_NEAR(caption.box.center().y(), 30, 1.0);
}

TEST(CheckBoxPictures, FourDistinctPicturesOfTwentyByNineteen) {
    const QString names[] = {u"CHECKED"_s, u"UNCHECKED"_s, u"CHECKED_D"_s, u"UNCHECKED_D"_s};
    for (const QString& name : names) {
        EXPECT_EQ(CheckBoxPicture(name).size(), QSize(20, 19)) << name.toStdString();
        for (const QString& other : names) {
            if (other != name) {
                EXPECT_NE(CheckBoxPicture(name), CheckBoxPicture(other));
            }
        }
    }
    // An unknown name gives a null image.
    EXPECT_TRUE(CheckBoxPicture(u"OTHER"_s).isNull());
    // Both flags false give the unchecked disabled name.
    EXPECT_EQ(CheckBoxPictureName(false, false), u"UNCHECKED_D"_s);
}
