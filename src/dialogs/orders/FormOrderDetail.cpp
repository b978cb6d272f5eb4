/*
 * Shows one paid order in a frameless dialog: a draggable header with a close key, info captions
 * facing their values above the storno and print keys, and a scrolling column of the order's
 * items. SetOrder places the window over the middle of the main window, copies the order into
 * fOrder, and fills the labels and item buttons from that copy. Each print click starts a worker
 * thread, kept in fPrints until the destructor waits for them all. The storno key opens a
 * selector, made on first use, for the same order; when the selector is accepted, fOrderCancelled
 * is set and the detail accepts.
 */
#include "dialogs/orders/FormOrderDetail.h"

#include "core/NumberText.h"
#include "core/SupportLibrary.h"
#include "core/ViewSettings.h"
#include "dialogs/storno/FormOrderStornoSelector.h"
#include "prints/OrderTicket.h"
#include "screens/ColorText.h"
#include "screens/Fonts.h"
#include "screens/HeaderDrag.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/ActionKey.h"
#include "screens/buttons/RestActionButton.h"
#include "screens/buttons/RestOrderButton.h"
#include "screens/buttons/RestOrderItemButton.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QThread>
#include <QVBoxLayout>
#include <cmath>

namespace {

QFont Tahoma(int aPixelSize, bool aBold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(aPixelSize);
    font.setBold(aBold);
    return font;
}

// The style is scoped with the object-name selector so that it colours only this frame and not the
// QFrames nested inside it.
QFrame* Panel(QWidget* aParent, const QString& aName, const QString& aStyle = {}) {
    auto* panel = new QFrame(aParent);
    panel->setObjectName(aName);
    if (!aStyle.isEmpty())
        panel->setStyleSheet(QStringLiteral("QFrame#") + aName + u'{' + aStyle + u'}');
    return panel;
}

QLabel* InfoLabel(const QString& aText, const QString& aName = {}) {
    auto* label = new QLabel(aText);
    label->setObjectName(aName);
    label->setFont(Tahoma(17));
    label->setStyleSheet(QStringLiteral("color:white"));
    label->setWordWrap(true);
    // Two lines each: a caption stays beside its value when the value wraps.
    label->setFixedHeight(2 * QFontMetrics(label->font()).lineSpacing());
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

TRestActionButton* Key(QWidget* aParent, const QString& aName, const QString& aCaption,
                       const QColor& aColor) {
    TRestActionButton* key = NewActionKey(aParent, aName, aCaption, aColor, Tahoma(16, true));
    // Keys are 50 px high whatever height NewActionKey gave them.
    key->setFixedHeight(50);
    return key;
}

// The main window: the first owner of the windows the detail is shown over.
QWidget* MainWindowOf(QWidget* aWidget) {
    // window() stops at a dialog, so the dialog's parent is followed to that parent's own top
    // level until a window has no parent. For example, a detail owned by the closed-orders dialog,
    // which is owned by the main window, yields the main window.
    QWidget* top = aWidget ? aWidget->window() : nullptr;
    while (top && top->parentWidget())
        top = top->parentWidget()->window();
    return top;
}

} // namespace

TFormOrderDetail::TFormOrderDetail(QWidget* aParent)
    : QDialog(aParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("FormOrderDetail"));
    setWindowTitle(QStringLiteral("Detail objednávky"));
    setStyleSheet(QStringLiteral("QDialog{background:black}"));
    // This size holds only until SetOrder calls PlaceWindow.
    resize(800, 600);

    Panel1 =
        Panel(this, QStringLiteral("Panel1"), Palette::Css(QStringLiteral("background:{header}")));

    new THeaderDrag(*Panel1); // dragging the header moves the window
    LabelTitle = new QLabel(QStringLiteral("Detail objednávky #___"), Panel1);
    LabelTitle->setObjectName(QStringLiteral("LabelTitle"));
    LabelTitle->setFont(DosisFont(33));
    LabelTitle->setStyleSheet(QStringLiteral("color:white"));
    LabelTitle->setGeometry(110, 30, 500, 45);
    ButtonClose = new TRestActionButton(Panel1);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setText(QStringLiteral("Zavřít detail"));
    ButtonClose->SetBackColor(Palette::kClose);
    ButtonClose->SetFontColor(Qt::white);
    ButtonClose->setFont(DosisFont(16));
    ButtonClose->resize(89, 90);
    connect(ButtonClose, &QAbstractButton::clicked, this, &QDialog::accept);
    // Three strips for the left, right and bottom borders, used by index in that order in
    // resizeEvent.
    for (int i = 0; i < 3; ++i)
        fStrips.push_back(Panel(this, QStringLiteral("Strip") + QString::number(i),
                                Palette::Css(QStringLiteral("background:{header}"))));

    PanelMain = Panel(this, QStringLiteral("PanelMain"),
                      Palette::Css(QStringLiteral("background:{window}")));
    // The info side and the item list each get half of the width.
    auto* mainLayout = new QHBoxLayout(PanelMain);
    mainLayout->setContentsMargins(8, 8, 8, 8);
    PanelDetail = Panel(PanelMain, QStringLiteral("PanelDetail"));
    PanelItemsCont = Panel(PanelMain, QStringLiteral("PanelItemsCont"));
    mainLayout->addWidget(PanelDetail, 1);
    mainLayout->addWidget(PanelItemsCont, 1);

    auto* detailLayout = new QHBoxLayout(PanelDetail);
    detailLayout->setContentsMargins(0, 0, 8, 0);
    PanelInfoLeft = Panel(PanelDetail, QStringLiteral("PanelInfoLeft"));
    PanelInfoRight = Panel(PanelDetail, QStringLiteral("PanelInfoRight"));
    detailLayout->addWidget(PanelInfoLeft, 1);
    detailLayout->addWidget(PanelInfoRight, 1);

    auto* left = new QVBoxLayout(PanelInfoLeft);
    left->setContentsMargins(0, 0, 4, 0);
    // The four captions in the left column face the four value labels in the right column; with
    // equal fixed heights, the same stretch and a key below each column, every caption lines up
    // with its value.
    for (const QString& caption : {QStringLiteral("Stůl / Účet: "), QStringLiteral("Datum platby:"),
                                   QStringLiteral("Platbu přijal/a:"), QStringLiteral("Celkem:")})
        left->addWidget(InfoLabel(caption));
    left->addStretch(1);
    ButtonStorno = Key(PanelInfoLeft, QStringLiteral("ButtonStorno"),
                       QStringLiteral("STORNOVAT OBJEDNÁVKU"), QColor(0x80, 0x00, 0x00));
    left->addWidget(ButtonStorno);
    connect(ButtonStorno, &QAbstractButton::clicked, this, &TFormOrderDetail::ButtonStornoClick);

    auto* right = new QVBoxLayout(PanelInfoRight);
    right->setContentsMargins(4, 0, 0, 0);
    LblTableName = InfoLabel(QStringLiteral("???"), QStringLiteral("LblTableName"));
    LblDatePayment = InfoLabel(QStringLiteral("???"), QStringLiteral("LblDatePayment"));
    LblCreatedBy = InfoLabel(QStringLiteral("???"), QStringLiteral("LblCreatedBy"));
    LblSumPrice = InfoLabel(QStringLiteral("???"), QStringLiteral("LblSumPrice"));
    for (QLabel* label : {LblTableName, LblDatePayment, LblCreatedBy, LblSumPrice})
        right->addWidget(label);
    right->addStretch(1);
    ButtonTiskUctenky = Key(PanelInfoRight, QStringLiteral("ButtonTiskUctenky"),
                            QStringLiteral("TISK ÚČTENKY"), Palette::kHeader);
    right->addWidget(ButtonTiskUctenky);
    connect(ButtonTiskUctenky, &QAbstractButton::clicked, this,
            &TFormOrderDetail::ButtonTiskUctenkyClick);

    auto* itemsLayout = new QVBoxLayout(PanelItemsCont);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    sb = new QScrollArea(PanelItemsCont);
    EnableTouchScrolling(*sb);
    sb->setObjectName(QStringLiteral("sb"));
    sb->setFrameShape(QFrame::NoFrame);
    sb->setWidgetResizable(true);
    sb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fItemsCanvas = new QWidget;
    fItemsCanvas->setStyleSheet(Palette::Css(QStringLiteral("background:{window}")));
    fItemsLayout = new QVBoxLayout(fItemsCanvas);
    fItemsLayout->setContentsMargins(0, 0, 0, 0);
    fItemsLayout->setSpacing(ViewSettings().SpaceBetweenButtons);
    // A trailing stretch; FillItems inserts the buttons before it, so they stack from the top.
    fItemsLayout->addStretch(1);
    sb->setWidget(fItemsCanvas);
    itemsLayout->addWidget(sb);
}

TFormOrderDetail::~TFormOrderDetail() {
    // Every print thread must end before fPrints destroys its QThread, since a QThread may not be
    // destroyed while it runs.
    WaitForPrints();
}

TFormOrderStornoSelector& TFormOrderDetail::StornoSelector() {
    // Made on first use, owned by this dialog and reused for every later storno.
    if (!fStornoSelector)
        fStornoSelector = new TFormOrderStornoSelector(this);
    return *fStornoSelector;
}

void TFormOrderDetail::PlaceWindow() {
    const QWidget* main = MainWindowOf(parentWidget());
    // With no main window found, the geometry is left as it is.
    if (!main)
        return;
    // Each side of the main window is split into rounded sixths and the detail takes the middle
    // four: 1920 × 1080 gives 320 and 180, so a 1280 × 720 window at 320, 180 from the main
    // window's corner.
    const int sixthW = static_cast<int>(std::nearbyint(main->width() / 6.0));
    const int sixthH = static_cast<int>(std::nearbyint(main->height() / 6.0));
    setGeometry(
        QRect(main->geometry().topLeft() + QPoint(sixthW, sixthH), QSize(sixthW * 4, sixthH * 4)));
}

bool TFormOrderDetail::SetOrder(const TDataOrder* aOrder) {
    // Placed before the checks, so even a failing call moves the window.
    PlaceWindow();
    // Cleared on every call so that a cancel from an earlier order does not carry over.
    fOrderCancelled = false;
    if (!aOrder || !aOrder->Exists) {
        MessageBox::Error(this, QStringLiteral("Chyba při získávání detailu objednávky"));
        // A missing or non-existing order closes the dialog as rejected, and the caller gets
        // false.
        reject();
        return false;
    }
    fOrder.Assign(aOrder);
    LabelTitle->setText(QStringLiteral("Detail objednávky #") + QString::number(fOrder.ID));
    LblTableName->setText(fOrder.Desk_Name.str());
    LblDatePayment->setText(OrderButtonTexts::CreatedText(fOrder.CreatedAt));
    LblCreatedBy->setText(fOrder.User_Name.str());
    LblSumPrice->setText(FloatToStr(fOrder.Total) + QStringLiteral(" Kč"));
    // An order already cancelled, or the counter-order of one, cannot be cancelled again.
    ButtonStorno->setEnabled(fOrder.StornoType.str() == u"NONE");
    FillItems();
    return true;
}

void TFormOrderDetail::FillItems() {
    // Old buttons leave the layout at once, so ItemButtons no longer finds them, and are deleted
    // later.
    for (TRestOrderItemButton* button : ItemButtons()) {
        fItemsLayout->removeWidget(button);
        button->hide();
        button->deleteLater();
    }
    // Without an item list the column stays empty.
    if (!fOrder.Items)
        return;
    int index = 0;
    for (const auto& item : *fOrder.Items) {
        auto* button = new TRestOrderItemButton(fItemsCanvas);
        button->setObjectName(QStringLiteral("OrderItem") + QString::number(index));
        TDataOrderItem& copy = button->OrderItem();
        // The button's own item is filled from the source item's JSON, and every text and number
        // on the button is then taken from that item.
        copy.Assign(item->ToJSON());
        button->SetItemsCount(copy.Count);
        button->SetDiscount(copy.GetRealDiscount());
        button->SetDiscountInfo(copy.GetDiscountInfo());
        button->SetPrice(copy.Price);
        button->setText(copy.Name.str());
        button->SetSubGroup(0);
        button->SetDisableChecking(true);
        button->SetBackColor(RGBTextColor(copy.GetCategoryColor(), button->BackColor()));
        button->SetFontColor(Qt::white);
        QFont font(ViewSettings().FontName);
        font.setPointSize(ViewSettings().FontSize);
        button->setFont(font);
        button->setFixedHeight(ViewSettings().ButtonHeight);
        // Inserting at the running index keeps the items in order and leaves the stretch last.
        fItemsLayout->insertWidget(index, button);
        ++index;
    }
}

std::vector<TRestOrderItemButton*> TFormOrderDetail::ItemButtons() const {
    std::vector<TRestOrderItemButton*> buttons;
    for (int i = 0; i < fItemsLayout->count(); ++i)
        if (auto* button = qobject_cast<TRestOrderItemButton*>(fItemsLayout->itemAt(i)->widget()))
            buttons.push_back(button);
    return buttons;
}

void TFormOrderDetail::ButtonTiskUctenkyClick() {
    // The copy shares the order's item list, which nothing changes while it prints.
    auto order = std::make_shared<TDataOrder>();
    order->Assign(&fOrder);
    // Finished prints are dropped on every click, so fPrints holds only threads that may still be
    // running plus the new one.
    std::erase_if(fPrints,
                  [](const std::unique_ptr<QThread>& aPrint) { return aPrint->isFinished(); });
    // The lambda holds the shared copy, so the thread keeps its order alive even if fOrder is
    // reassigned while it prints.
    std::unique_ptr<QThread> print(QThread::create([order] {
        // A copy of the stored receipt. The shared module prints one receipt at a time; the
        // payment dialog prints with a module of its own.
        if (GetDataModuleOrderTicket().PrintClosedOrder(*order, true))
            return;
        // The error is posted to the application object as a queued call, so it runs on the GUI
        // thread and not in the worker.
        QMetaObject::invokeMethod(
            qApp, [] { Chyba(QStringLiteral("Účtenku se nepodařilo vytisknout")); },
            Qt::QueuedConnection);
    }));
    print->start();
    fPrints.push_back(std::move(print));
}

void TFormOrderDetail::WaitForPrints() {
    // Blocks until every print has ended; clearing the vector then destroys the finished threads.
    for (const auto& print : fPrints)
        print->wait();
    fPrints.clear();
}

void TFormOrderDetail::ButtonStornoClick() {
    TFormOrderStornoSelector& selector = StornoSelector();
    selector.SetOrder(&fOrder);
    // If the selector is declined, the detail stays open and fOrderCancelled stays false.
    if (MessageBox::ShowModal(selector) != QDialog::Accepted)
        return;
    fOrderCancelled = true;
    // The close key also accepts, so fOrderCancelled is what tells a storno apart from a plain
    // close.
    accept();
}

void TFormOrderDetail::resizeEvent(QResizeEvent* aEvent) {
    const int w = width();
    const int h = height();
    Panel1->setGeometry(0, 0, w, 105);
    ButtonClose->move(w - ButtonClose->width() - 8, 8);
    fStrips[0]->setGeometry(0, 105, 8, h - 105);
    fStrips[1]->setGeometry(w - 8, 105, 8, h - 105);
    fStrips[2]->setGeometry(0, h - 8, w, 8);
    // The main panel fills the space left inside the frame: 8 px in from each side, below the 105
    // px header and above the 8 px bottom strip, so 1280 × 720 gives 1264 × 607.
    PanelMain->setGeometry(8, 105, w - 16, h - 113);
    QDialog::resizeEvent(aEvent);
}
