#pragma once

#include "core/NumberText.h"

#include <QStringView>

// The ten sums of a day closing: what the server answers to "SumOrdersToByClose" and
// what the closing ticket prints.
struct TDaySums {
    Extended SumCash = 0;
    Extended SumCreditCard = 0;
    Extended SumFoodVouchers = 0;
    Extended SumComplete = 0;
    Extended SumNotPayed = 0;
    Extended SumGratis = 0;
    Extended SumDeliveryNormal = 0;
    Extended SumDeliveryTakeAway = 0;
    Extended SumStornoCount = 0; // cancelled items, not money
    Extended SumStorno = 0;
    // The orders summed, when the server tells (our own key "orders_count"); -1 otherwise.
    int OrdersCount = -1;
};

// Each sum once: its key in the server's answer and its name in the ticket's design.
struct TDaySum {
    QStringView Key;
    QStringView Name;
    Extended TDaySums::*Member;
};

// In the order the answer is read.
inline constexpr TDaySum kDaySums[] = {
    {u"sum_cash", u"SumCash", &TDaySums::SumCash},
    {u"sum_credit_card", u"SumCreditCard", &TDaySums::SumCreditCard},
    {u"sum_food_vouchers", u"SumFoodVouchers", &TDaySums::SumFoodVouchers},
    {u"sum_complete", u"SumComplete", &TDaySums::SumComplete},
    {u"sum_not_payed", u"SumNotPayed", &TDaySums::SumNotPayed},
    {u"sum_gratis", u"SumGratis", &TDaySums::SumGratis},
    {u"sum_delivery_normal", u"SumDeliveryNormal", &TDaySums::SumDeliveryNormal},
    {u"sum_delivery_takeaway", u"SumDeliveryTakeAway", &TDaySums::SumDeliveryTakeAway},
    {u"sum_storno_count", u"SumStornoCount", &TDaySums::SumStornoCount},
    {u"sum_storno", u"SumStorno", &TDaySums::SumStorno},
};
