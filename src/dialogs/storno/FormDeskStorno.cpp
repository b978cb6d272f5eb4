/*
 * Builds a frameless dialog that confirms cancelling part of a bill line: a header with title and
 * close key, three border strips, a line showing count × price, and two keys that choose whether
 * the units return to stock. Callers clear it, set count and price (each setter redraws the line),
 * run it, and read ToWareHouse once it is accepted. The close key rejects and leaves the choice
 * false. Only sizes are fixed at construction; every position comes from resizeEvent.
 */
#include "dialogs/storno/FormDeskStorno.h"

#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/Palette.h"
#include "screens/buttons/RestActionButton.h"

#include <QLabel>
#include <QMouseEvent>

namespace {

// Both choice keys share colour, font and a 164 × 73 size; resizeEvent places them.
TRestActionButton* ChoiceKey(QWidget* aParent, const QString& aName, const QString& aCaption) {
    auto* key = new TRestActionButton(aParent);
    key->setObjectName(aName);
    key->setText(aCaption);
    key->SetBackColor(Palette::kConfirm);
    key->SetFontColor(Qt::white);
    key->setFont(DosisFont(16, true));
    key->resize(164, 73);
    return key;
}

} // namespace

TFormDeskStorno::TFormDeskStorno(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormDeskStorno"));
    setWindowTitle(QStringLiteral("Storno"));
    resize(982, 663);
    setStyleSheet(Palette::Css(QStringLiteral("QDialog{background:{window}} QLabel{color:white}")));

    Panel1 = new QFrame(this);

    new THeaderDrag(*Panel1); // dragging the header moves the window
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
    LabelTitle = new QLabel(QStringLiteral("Storno"), Panel1);
    LabelTitle->setFont(DosisFont(33));
    LabelTitle->setStyleSheet(QStringLiteral("color:white"));
    LabelTitle->setGeometry(110, 30, 300, 45);
    ButtonClose = new TRestActionButton(Panel1);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setText(QStringLiteral("Zavřít storno"));
    ButtonClose->SetBackColor(Palette::kClose);
    ButtonClose->SetFontColor(Qt::white);
    ButtonClose->setFont(DosisFont(16));
    ButtonClose->setGeometry(0, 8, 89, 90);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::reject);
    // Left, right and bottom border strips, in that order in fStrips, sized in resizeEvent.
    for (QFrame*& strip : fStrips) {
        strip = new QFrame(this);
        strip->setStyleSheet(Palette::Css(QStringLiteral("background:{header}")));
    }

    // What is being cancelled, so that the waiter confirms the right thing.
    LabelInfo = new QLabel(this);
    LabelInfo->setObjectName(QStringLiteral("LabelInfo"));
    LabelInfo->setFont(DosisFont(24, true));
    LabelInfo->setAlignment(Qt::AlignCenter);

    ButtonZpetNaskladnit =
        ChoiceKey(this, QStringLiteral("ButtonZpetNaskladnit"), QStringLiteral("Zpět naskladnit"));
    ButtonNechat =
        ChoiceKey(this, QStringLiteral("ButtonNechat"), QStringLiteral("Nechat vyskladněné"));
    connect(ButtonZpetNaskladnit, &QAbstractButton::clicked, this, [this] { Choose(true); });
    connect(ButtonNechat, &QAbstractButton::clicked, this, [this] { Choose(false); });
}

// Resets the choice and zeroes count and price, then redraws the line, so that each reuse starts
// empty.
void TFormDeskStorno::ClearForm() {
    fToWareHouse = false;
    fCount = 0;
    fPrice = 0;
    RefreshInfo();
}

void TFormDeskStorno::SetCount(Extended aCount) {
    fCount = aCount;
    RefreshInfo();
}

void TFormDeskStorno::SetPrice(Extended aPrice) {
    fPrice = aPrice;
    RefreshInfo();
}

void TFormDeskStorno::RefreshInfo() {
    LabelInfo->setText(FloatToStr(fCount) + QStringLiteral(" × ") + DisplayPrice(fPrice));
}

void TFormDeskStorno::Choose(bool aToWareHouse) {
    // Stored before accept, so a caller reading ToWareHouse after the dialog returns sees this
    // key's choice.
    fToWareHouse = aToWareHouse;
    accept();
}

void TFormDeskStorno::resizeEvent(QResizeEvent* aEvent) {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, 105);
    // Keeps the close key 8 px from the right edge at its fixed height.
    ButtonClose->move(w - ButtonClose->width() - 8, ButtonClose->y());
    fStrips[0]->setGeometry(0, 105, 8, h - 105);
    fStrips[1]->setGeometry(w - 8, 105, 8, h - 105);
    fStrips[2]->setGeometry(0, h - 8, w, 8);
    // Middle of the area under the header: height 663 gives 105 + 279 = 384, which puts the line
    // at 294 and the keys at 364.
    const int middle = 105 + (h - 105) / 2;
    LabelInfo->setGeometry(8, middle - 90, w - 16, 40);
    // The two keys sit on either side of the centre with 16 px between them.
    ButtonZpetNaskladnit->move(w / 2 - ButtonZpetNaskladnit->width() - 8, middle - 20);
    ButtonNechat->move(w / 2 + 8, middle - 20);
    QDialog::resizeEvent(aEvent);
}
