/*
 * Builds the frameless window of unclosed orders: a header row with the title and a close key, and
 * under it the orders list. The list is exposed as the public List member.
 */
#include "dialogs/orders/FormClosedOrders.h"

#include "dialogs/orders/FrameOrdersList.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFormClosedOrders::TFormClosedOrders(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormClosedOrders"));
    setWindowTitle(QStringLiteral("Objednávky"));
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Neuzavřené objednávky"), this);
    QFont titleFont(QStringLiteral("Dosis"));
    titleFont.setPixelSize(33);
    title->setFont(titleFont);
    header->addWidget(title, 1);
    auto* close = new TRestActionButton(this);
    close->setObjectName(QStringLiteral("ButtonClose"));
    close->setText(QStringLiteral("Zavřít"));
    close->SetBackColor(Palette::kClose);
    close->SetFontColor(Qt::white);
    close->setFixedSize(89, 90);
    // Closing with this key ends the dialog as accepted, not rejected.
    connect(close, &QAbstractButton::clicked, this, &QDialog::accept);
    header->addWidget(close);
    layout->addLayout(header);
    List = new TFrameOrdersList(this);
    // Stretch 1 gives the list all the height left under the header.
    layout->addWidget(List, 1);
}
