#include "dialogs/discount/FrameOrdersDiscountsList.h"

#include "core/Log.h"
#include "core/NumberText.h"
#include "core/ViewSettings.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/order/FrameOrder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kCancelColor(0xFF, 0xA5, 0x00);

QString DiscountText(const QString& aType, Extended aValue) {
    return QStringLiteral("-") + FloatToStr(aValue) +
           (aType == u"%" ? QStringLiteral(" %") : QStringLiteral(" Kč"));
}

} // namespace

TFrameOrdersDiscountsList::TFrameOrdersDiscountsList(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QStringLiteral("FrameOrdersDiscountsList"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea{background:#131313}"));
    fCanvas = new QWidget;
    fCanvas->setStyleSheet(QStringLiteral("background:#131313"));
    fLayout = new QVBoxLayout(fCanvas);
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(6);
    fLayout->addStretch(1);
    setWidget(fCanvas);
}

void TFrameOrdersDiscountsList::ClearList() {
    // A row's own key may be the sender: the rows go once its click has returned.
    for (QFrame* row : fRows) {
        fLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    fRows.clear();
}

QFrame* TFrameOrdersDiscountsList::AddRow(const QString& aName, const QString& aValue) {
    auto* row = new QFrame(fCanvas);
    row->setStyleSheet(QStringLiteral("QFrame{background:silver;border:none}"));
    row->setMinimumHeight(ViewSettings().ButtonHeight);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 4, 0);

    auto* cancel = new TRestActionButton(row);
    cancel->setObjectName(QStringLiteral("ButtonZrusit"));
    cancel->setText(QStringLiteral("Zrušit"));
    cancel->SetBackColor(kCancelColor);
    cancel->SetFontColor(Qt::white);
    QFont cancelFont(ViewSettings().FontName);
    cancelFont.setPointSize(ViewSettings().FontSize + 2);
    cancelFont.setBold(true);
    cancel->setFont(cancelFont);
    cancel->setCursor(Qt::PointingHandCursor);
    cancel->setFixedSize(70, ViewSettings().ButtonHeight);
    layout->addWidget(cancel);

    auto* name = new QLabel(aName, row);
    name->setObjectName(QStringLiteral("LabelName"));
    QFont nameFont(ViewSettings().FontName);
    nameFont.setPointSize(ViewSettings().FontSize);
    nameFont.setBold(true);
    name->setFont(nameFont);
    name->setStyleSheet(QStringLiteral("color:black"));
    name->setWordWrap(true);
    layout->addWidget(name, 1, Qt::AlignVCenter);

    auto* value = new QLabel(aValue, row);
    value->setObjectName(QStringLiteral("LabelValue"));
    QFont valueFont(ViewSettings().FontName);
    valueFont.setPixelSize(16);
    valueFont.setBold(true);
    value->setFont(valueFont);
    value->setStyleSheet(QStringLiteral("color:black"));
    layout->addWidget(value, 0, Qt::AlignVCenter | Qt::AlignRight);

    // Each new row stands above the rows made before it.
    fLayout->insertWidget(0, row);
    fRows.insert(fRows.begin(), row);
    row->show();
    return row;
}

void TFrameOrdersDiscountsList::LoadList() {
    if (!fBill)
        return;
    const TListOrderItems& items = fBill->GetItems();
    const auto& lines = items.Items();
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        const TFrameDataOrderItem& line = *lines[i];
        if (line.GetRealDiscount() <= 0)
            continue;
        QFrame* row = AddRow(line.Name.str(), DiscountText(line.DiscountType.str(), line.Discount));
        auto* key = row->findChild<TRestActionButton*>();
        // A sent line is read back from the server before every send: only the discount of a
        // line not sent yet can be cancelled here.
        key->setEnabled(line.ID == 0);
        connect(key, &QAbstractButton::clicked, this, [this, i] { RemoveDiscountProduct(i); });
    }
    // Table discounts are found by position: discounts not yet sent all have the id 0.
    const auto& discounts = items.GetDiscounts();
    for (int i = 0; i < static_cast<int>(discounts.size()); ++i) {
        const TDataDiscount& discount = *discounts[i];
        if (discount.Discount <= 0)
            continue;
        QFrame* row = AddRow(QStringLiteral("Celý účet"),
                             DiscountText(discount.DiscountType.str(), discount.Discount));
        auto* key = row->findChild<TRestActionButton*>();
        connect(key, &QAbstractButton::clicked, this, [this, i] { RemoveDiscount(i); });
    }
}

void TFrameOrdersDiscountsList::Rebuild() {
    ClearList();
    LoadList();
}

void TFrameOrdersDiscountsList::RemoveDiscountProduct(int aPosition) {
    if (!fBill)
        return;
    TListOrderItems& items = fBill->GetItems();
    try {
        if (aPosition >= 0 && aPosition < items.Count() && items.Items()[aPosition]->ID == 0) {
            items.RemoveProductDiscount(*items.Items()[aPosition]);
            items.SetDiscountsChanged();
        }
    } catch (const std::exception& e) {
        Log(QStringLiteral("Zrušení slevy na položce se nepodařilo: ") +
            QString::fromUtf8(e.what()));
    }
    fBill->RefreshFrameSummary();
    Rebuild();
}

void TFrameOrdersDiscountsList::RemoveDiscount(int aPosition) {
    if (!fBill)
        return;
    TListOrderItems& items = fBill->GetItems();
    const auto& discounts = items.GetDiscounts();
    if (aPosition >= 0 && aPosition < static_cast<int>(discounts.size())) {
        TDataDiscount& discount = *discounts[aPosition];
        discount.Discount = 0;
        discount.RealDiscount = 0;
        discount.Exists = false;
        items.SetDiscountsChanged();
    }
    fBill->RefreshFrameSummary();
    Rebuild();
}

int TFrameOrdersDiscountsList::TotalDiscountsCount() const {
    if (!fBill)
        return 0;
    const TListOrderItems& items = fBill->GetItems();
    int count = static_cast<int>(items.GetDiscounts().size());
    for (const auto& line : items.Items())
        if (line->GetRealDiscount() > 0)
            ++count;
    return count;
}

std::vector<TFrameOrdersDiscountsList::TRowView> TFrameOrdersDiscountsList::Rows() const {
    std::vector<TRowView> rows;
    for (const QFrame* row : fRows)
        rows.push_back({row->findChild<QLabel*>(QStringLiteral("LabelName"))->text(),
                        row->findChild<QLabel*>(QStringLiteral("LabelValue"))->text()});
    return rows;
}

QWidget* TFrameOrdersDiscountsList::CancelKey(int aRow) const {
    if (aRow < 0 || aRow >= static_cast<int>(fRows.size()))
        return nullptr;
    return fRows[aRow]->findChild<TRestActionButton*>();
}
