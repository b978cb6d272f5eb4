#pragma once

#include "orders/DataOrder.h"
#include "screens/buttons/BaseRestButton.h"

#include <memory>

// A closed order of the orders list: caption, user, payment, order type, time, total
// and the synchronisation state, whose stripe is red, yellow or green. A click toggles
// the check before clicked() is sent.
class TRestOrderButton : public TBaseRestButton {
    Q_OBJECT

public:
    using TBaseRestButton::TBaseRestButton;
    ~TRestOrderButton() override;

    bool Checked() const { return fChecked; }
    void SetChecked(bool aValue);
    // The order the button shows, made on first use.
    TDataOrder& Order();

protected:
    void DrawButton(QPainter& aPainter, const QRect& aRect) const override;
    void nextCheckState() override;

private:
    bool fChecked = false;
    std::unique_ptr<TDataOrder> fOrder;
};

// The texts of the closed-order button, apart from the painting.
namespace OrderButtonTexts {

struct TSyncState {
    QString EET;
    QString Server;
    QColor Stripe;
};

TSyncState SyncState(const TDataOrder& aOrder);
QString PaymentText(const QString& aPaymentMethod);
QString OrderTypeText(const QString& aTyp);
// Long date and long time.
QString CreatedText(TDateTime aCreatedAt);

} // namespace OrderButtonTexts
