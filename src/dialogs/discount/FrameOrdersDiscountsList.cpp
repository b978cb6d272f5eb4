/*
 * Shows a bill's discounts as a scrolling column of rows, each with a cancel key, a name and the
 * discount value. LoadList walks the bill's lines and then its bill-wide discounts, adding a row
 * for each one with a positive amount. Each row's cancel key carries the key of its line or
 * discount and calls RemoveDiscountProduct or RemoveDiscount, which change the bill and then
 * rebuild the rows. SetBill watches the bill's ContentChanged signal so that rows already shown
 * are rebuilt when the bill changes. fRows keeps the rows top first, which is the order Rows and
 * CancelKey index by.
 */
#include "dialogs/discount/FrameOrdersDiscountsList.h"

#include "core/Log.h"
#include "core/NumberText.h"
#include "core/ViewSettings.h"
#include "orders/bill/Bill.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const QColor kCancelColor(0xFF, 0xA5, 0x00);

// The value gets a leading minus; type "%" gets " %", and any other type, such as "$", gets " Kč".
QString DiscountText(const QString& aType, Extended aValue) {
    return QStringLiteral("-") + FloatToStr(aValue) +
           (aType == u"%" ? QStringLiteral(" %") : QStringLiteral(" Kč"));
}

} // namespace

TFrameOrdersDiscountsList::TFrameOrdersDiscountsList(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QStringLiteral("FrameOrdersDiscountsList"));
    setFrameShape(QFrame::NoFrame);
    // The canvas takes the scroll area's width and horizontal scrolling is off, so long names wrap
    // inside their row.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(Palette::Css(QStringLiteral("QScrollArea{background:{window}}")));
    fCanvas = new QWidget;
    fCanvas->setStyleSheet(Palette::Css(QStringLiteral("background:{window}")));
    fLayout = new QVBoxLayout(fCanvas);
    fLayout->setContentsMargins(0, 0, 0, 0);
    fLayout->setSpacing(6);
    // The stretch stays last because rows are always inserted at index 0, which keeps the rows
    // packed at the top.
    fLayout->addStretch(1);
    setWidget(fCanvas);
}

void TFrameOrdersDiscountsList::ClearList() {
    // A row's own key may be the sender: the rows go once its click has returned.
    for (QFrame* row : fRows) {
        // Each row is taken out of the layout and hidden at once, so the list looks empty before
        // the deferred delete runs.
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
    // A fixed-size cancel key; it is the row's only TRestActionButton, which is how LoadList and
    // CancelKey find it.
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
    // fRows mirrors the layout, so index 0 is the top row. The last row added ends up on top: line
    // rows A and B followed by a bill discount D show as D, B, A.
    fRows.insert(fRows.begin(), row);
    row->show();
    return row;
}

void TFrameOrdersDiscountsList::SetBill(TBill* aBill) {
    // Drops every connection from the old bill to this list, so its changes no longer rebuild the
    // rows.
    if (fBill)
        disconnect(fBill, nullptr, this, nullptr);
    fBill = aBill;
    // A notification may change the bill while the list is open: the rows follow it.
    if (aBill)
        connect(aBill, &TBill::ContentChanged, this, [this] {
            // Rebuilds only while rows are shown; an empty list, never loaded or already cleared,
            // stays empty.
            if (!fRows.empty())
                Rebuild();
        });
}

void TFrameOrdersDiscountsList::LoadList() {
    // Adds nothing when there is no bill or the bill was destroyed; fBill is a QPointer and then
    // reads as null.
    if (!fBill)
        return;
    for (const auto& line : fBill->Lines()) {
        if (line->GetRealDiscount() <= 0)
            continue;
        QFrame* row =
            AddRow(line->Name.str(), DiscountText(line->DiscountType.str(), line->Discount));
        // The key is captured rather than the line, so a key that is no longer on the bill makes
        // the removal fail and be logged.
        const int key = line->Key;
        connect(row->findChild<TRestActionButton*>(), &QAbstractButton::clicked, this,
                [this, key] { RemoveDiscountProduct(key); });
    }
    for (const auto& discount : fBill->Discounts()) {
        if (discount->Discount <= 0)
            continue;
        QFrame* row = AddRow(QStringLiteral("Celý účet"),
                             DiscountText(discount->DiscountType.str(), discount->Discount));
        const int key = discount->Key;
        connect(row->findChild<TRestActionButton*>(), &QAbstractButton::clicked, this,
                [this, key] { RemoveDiscount(key); });
    }
}

void TFrameOrdersDiscountsList::Rebuild() {
    // ClearList has to run first: LoadList only adds rows, so loading twice would double every
    // row.
    ClearList();
    LoadList();
}

void TFrameOrdersDiscountsList::RemoveDiscountProduct(int aKey) {
    // The rows are rebuilt from what the bill now holds even when the removal fails or there is no
    // bill.
    if (fBill && !fBill->RemoveLineDiscount(aKey))
        Log(QStringLiteral("Zrušení slevy na položce se nepodařilo: položka už na účtu není"));
    Rebuild();
}

void TFrameOrdersDiscountsList::RemoveDiscount(int aKey) {
    if (fBill && !fBill->RemoveDeskDiscount(aKey))
        Log(QStringLiteral("Zrušení slevy na účet se nepodařilo: sleva už na účtu není"));
    Rebuild();
}

int TFrameOrdersDiscountsList::TotalDiscountsCount() const {
    if (!fBill)
        return 0;
    // Every bill-wide discount entry counts, including any with a non-positive amount, plus each
    // line with a real discount.
    int count = static_cast<int>(fBill->Discounts().size());
    for (const auto& line : fBill->Lines())
        if (line->GetRealDiscount() > 0)
            ++count;
    return count;
}

std::vector<TFrameOrdersDiscountsList::TRowView> TFrameOrdersDiscountsList::Rows() const {
    std::vector<TRowView> rows;
    // Relies on each row having the two labels that AddRow names LabelName and LabelValue.
    for (const QFrame* row : fRows)
        rows.push_back({row->findChild<QLabel*>(QStringLiteral("LabelName"))->text(),
                        row->findChild<QLabel*>(QStringLiteral("LabelValue"))->text()});
    return rows;
}

QWidget* TFrameOrdersDiscountsList::CancelKey(int aRow) const {
    // An index outside the rows, negative ones included, gives nullptr.
    if (aRow < 0 || aRow >= static_cast<int>(fRows.size()))
        return nullptr;
    return fRows[aRow]->findChild<TRestActionButton*>();
}
