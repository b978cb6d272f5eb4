/*
 * Turns a closed order into Czech labels and paints them. SyncState, PaymentText, OrderTypeText
 * and CreatedText build the texts from the order's fields. DrawButton lays them on a silver face
 * beside a stripe coloured by SyncState: bold caption at top left, then a right column with user,
 * EET and server state, payment, item count and order type below it, creation time at top right,
 * and the total large at bottom right. Without an order, a default one is painted.
 */
#include "screens/buttons/RestOrderButton.h"

#include "core/DateTime.h"
#include "core/Regional.h"
#include "screens/buttons/ButtonText.h"

#include <QLocale>
#include <QPainter>

namespace OrderButtonTexts {

TSyncState SyncState(const TDataOrder& aOrder) {
    TSyncState state;
    const QString waiting = QStringLiteral("Čeká na synchronizaci");
    // EET switched off: its label is "Vypnuto" and the stripe is yellow.
    if (!aOrder.EETEnabled) {
        state = {QStringLiteral("Vypnuto"), {}, Qt::yellow};
    } else if (aOrder.EETSynced < EncodeDate(1900, 1, 1)) {
        state.EET = aOrder.EETMessage.isEmpty()
                        ? QString(waiting + u' ')
                        : QString(waiting + QStringLiteral(" (") + aOrder.EETMessage + u')');
        state.Stripe = Qt::red;
    } else {
        state = {QStringLiteral("OK"), {}, Qt::yellow};
    }
    // A server sync after 2000 overrides what the EET branches chose. For example, EET on and
    // never sent but the server synced gives both labels OK and a green stripe, not red.
    if (aOrder.TVSynced > EncodeDate(2000, 1, 1)) {
        state.Server = QStringLiteral("OK");
        state.EET = QStringLiteral("OK");
        state.Stripe = Qt::green;
    } else {
        state.Server = waiting;
    }
    return state;
}

QString PaymentText(const QString& aPaymentMethod) {
    if (aPaymentMethod == u"CASH")
        return QStringLiteral("Hotově");
    if (aPaymentMethod == u"ENTERPRISE_ACCOUNT")
        return QStringLiteral("Účet podniku");
    if (aPaymentMethod == u"TICKET")
        return QStringLiteral("Stravenky");
    if (aPaymentMethod == u"CREDIT_CARD")
        return QStringLiteral("Kreditní karta");
    // Codes not listed are shown as they come.
    return aPaymentMethod;
}

QString OrderTypeText(const QString& aTyp) {
    if (aTyp == u"NORMAL")
        return QStringLiteral("Na místě");
    if (aTyp == u"TAKEAWAY")
        return QStringLiteral("S sebou / rozvoz");
    return aTyp;
}

QString CreatedText(TDateTime aCreatedAt) {
    // Month names in the genitive, as the Czech long date writes them.
    static const QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    const QDateTime moment = FromDateTime(aCreatedAt);
    // Day, month name and year, then a space and the time in the regional long time format.
    return czech.toString(moment.date(), QStringLiteral("d. MMMM yyyy")) + u' ' +
           moment.time().toString(Regional().longTimeFormat);
}

} // namespace OrderButtonTexts

TRestOrderButton::~TRestOrderButton() = default;

void TRestOrderButton::SetChecked(bool aValue) {
    Change(fChecked, aValue);
}

// Made on first request; DrawButton reads fOrder directly, so painting alone creates nothing.
TDataOrder& TRestOrderButton::Order() {
    if (!fOrder)
        fOrder = std::make_unique<TDataOrder>();
    return *fOrder;
}

// QAbstractButton calls this during a click, before clicked(); it flips fChecked through
// SetChecked instead of Qt's own checked state.
void TRestOrderButton::nextCheckState() {
    SetChecked(!fChecked);
}

void TRestOrderButton::DrawButton(QPainter& aPainter, const QRect& aRect) const {
    using namespace OrderButtonTexts;
    // A shared default order, painted until Order() is first called.
    static const TDataOrder kNoOrder;
    const TDataOrder& order = fOrder ? *fOrder : kNoOrder;

    aPainter.fillRect(aRect, ButtonColors::Silver);
    const TStripeLayout layout = StripeLayout(aRect);
    const TSyncState sync = SyncState(order);
    aPainter.fillRect(layout.Stripe, sync.Stripe);
    QRect area = layout.TextArea;

    QFont font = aPainter.font();
    font.setBold(true);
    aPainter.setFont(font);
    aPainter.setPen(Qt::black);
    DrawText(aPainter, area, taTop | taLeft, 1, text());

    font.setBold(false);
    aPainter.setFont(font);
    const int lineHeight = GetTextHeight(aPainter.fontMetrics());
    // The right column starts left of the centre by the width of a sample word: an area 400 wide
    // and a word of 80 pixels give 200 − 80 = 120.
    const int column = static_cast<int>(RoundToEven(area.width() / 2.0L)) -
                       aPainter.fontMetrics().horizontalAdvance(QStringLiteral("NejakyText"));
    QRect right = area.adjusted(column, 0, 0, 0);
    DrawText(aPainter, right, taTop | taLeft, 1, order.User_Name);
    // The middle row is half the height less one line: a height of 100 and lines of 18 give 32.
    const int middle = static_cast<int>(RoundToEven(area.height() / 2.0L - lineHeight));
    right.setTop(area.top() + middle);
    // EET state at the top of the right column's lower half; the server state at its bottom.
    DrawText(aPainter, right, taTop | taLeft, 1, QStringLiteral("EET: ") + sync.EET);
    DrawText(aPainter, right, taBottom | taLeft, 1, QStringLiteral("Tavernica: ") + sync.Server);

    QRect lower = area;
    lower.setTop(area.top() + middle);
    DrawText(aPainter, lower, taTop | taRight, 1,
             QStringLiteral("Položek: ") + QString(order.Items_Count));
    DrawText(aPainter, lower, taTop | taLeft, 1, PaymentText(order.PaymentMethod));
    DrawText(aPainter, area, taBottom | taLeft, 1, OrderTypeText(order.Typ));
    // Creation time in the top right corner, allowed up to three lines.
    DrawText(aPainter, area, taTop | taRight, 3, CreatedText(order.CreatedAt));

    font.setBold(true);
    // The total in bold 15 point type.
    font.setPointSize(15);
    aPainter.setFont(font);
    DrawText(aPainter, area, taBottom | taRight, 1, DisplayPrice(Price()));
}
