/*
 * Shows the server's unclosed orders as a column of buttons inside a scroll area and opens one
 * shared detail dialog for a tapped button. RefreshSez empties the column, runs the list request
 * on a TListNotClosedTask while the event loop keeps painting but holds back user input, then
 * feeds each returned order to Orders.Add, which keeps a copy and calls back AddButton on the
 * frame. NextTop is the y where the next button goes, and the canvas height follows it. While
 * fLoading is set, a second load and any button tap are refused.
 */
#include "dialogs/orders/FrameOrdersList.h"

#include "api/ClientRequestOrders.h"
#include "api/bill/DeskOperations.h"
#include "core/Log.h"
#include "core/SupportLibrary.h"
#include "core/ViewSettings.h"
#include "core/WorkerThread.h"
#include "dialogs/orders/FormOrderDetail.h"
#include "screens/MessageBox.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/RestOrderButton.h"

#include <QApplication>
#include <QBoxLayout>
#include <QProgressBar>
#include <QScrollBar>
#include <QThread>
#include <QWheelEvent>
#include <atomic>

namespace {

const QColor kOrderColor(0x87, 0x55, 0xA4);

// "ListNotClosedOrders" away from the user-interface thread.
class TListNotClosedTask : public TWorkerThread {
public:
    // The request is held by reference, so it must outlive the task; in RefreshSez the task lives
    // in an inner block and goes before the request does.
    explicit TListNotClosedTask(TClientRequestOrders& aRequest) : fRequest(aRequest) {}
    ~TListNotClosedTask() override { StopAndWait(); }

    bool Answered() const { return fAnswered; }

protected:
    // Runs on the worker thread.
    void Execute() override {
        fAnswered = fRequest.ExecuteListNotClosed();
        // Done is set whatever ExecuteListNotClosed returned, so the polling loop in RefreshSez
        // also ends when the server fails.
        fRequest.Response.Done = true;
    }

private:
    TClientRequestOrders& fRequest;
    // Atomic because the worker writes it and the user-interface thread reads it.
    std::atomic_bool fAnswered{false};
};

} // namespace

void TListOrders::Add(const TDataOrder& aOrder) {
    // Without a frame nothing is stored, so the stored orders and the buttons stay in step.
    if (!fFrame)
        return;
    auto order = std::make_unique<TFrameDataOrder>();
    order->Assign(&aOrder);
    fItems.push_back(std::move(order));
    fFrame->AddButton(aOrder);
}

TFrameOrdersList::TFrameOrdersList(QWidget* aParent) : QScrollArea(aParent) {
    EnableTouchScrolling(*this);
    setObjectName(QStringLiteral("FrameOrdersList"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setStyleSheet(QStringLiteral("QScrollBar:vertical{width:10px}"));
    fCanvas = new QWidget;
    fCanvas->setObjectName(QStringLiteral("OrdersCanvas"));
    // Dark also where the window around it has a style sheet.
    viewport()->setStyleSheet(Palette::Css(QStringLiteral(
        "QWidget#qt_scrollarea_viewport, QWidget#OrdersCanvas {background:{window}}")));
    setWidget(fCanvas);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 0); // busy: how long the server takes is unknown
    ProgressBar1->setTextVisible(false);
    ProgressBar1->hide();
    // The first button starts one gap below the top of the canvas.
    NextTop = ViewSettings().SpaceBetweenButtons;
}

TFrameOrdersList::~TFrameOrdersList() = default;

TFormOrderDetail& TFrameOrdersList::Detail() {
    // Made on first use with the frame as its Qt parent; every later call reuses the same dialog.
    if (!fDetail)
        fDetail = new TFormOrderDetail(this);
    return *fDetail;
}

void TFrameOrdersList::ClearFrame() {
    try {
        // The pressed button may be on the stack: each goes once its click has returned.
        for (TRestOrderButton* button : fButtons) {
            button->hide();
            button->deleteLater();
        }
        fButtons.clear();
        Orders.Clear();
        NextTop = ViewSettings().SpaceBetweenButtons;
        // The canvas shrinks to the top gap alone: with a SpaceBetweenButtons of 8 it is 8 pixels
        // high.
        fCanvas->resize(viewport()->width(), NextTop);
    } catch (const std::exception& e) {
        MessageBox::Error(this, QString::fromUtf8(e.what()));
    }
}

void TFrameOrdersList::RefreshSez() {
    // A tap during the load waits for it: there is one request socket.
    if (fLoading)
        return;
    fLoading = true;
    ClearFrame();
    // Paints the emptied list before the wait starts.
    repaint();
    ProgressBar1->setGeometry(0, 0, width(), 16);
    ProgressBar1->show();
    ProgressBar1->raise();

    TClientRequestOrders request;
    bool answered = false;
    {
        TListNotClosedTask task(request);
        task.Start(QThread::NormalPriority);
        // The window keeps painting; what the user does waits until the answer is in, so
        // nothing starts another request on the shared socket meanwhile.
        while (!request.Response.Done && !task.isFinished()) {
            QThread::msleep(5);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        // The loop can stop on Done before Execute has returned; waiting here makes Answered final
        // and lets the request leave scope only after the thread has finished.
        task.wait();
        answered = task.Answered();
    }
    if (request.Response.Status && request.Response.Orders) {
        const auto& orders = *request.Response.Orders;
        // Walked from the back, so the last order in the response gets the top button.
        for (auto it = orders.rbegin(); it != orders.rend(); ++it)
            Orders.Add(**it);
    }
    ProgressBar1->hide();
    fLoading = false;
    repaint();
    // An empty list must not pass for a day without orders.
    if (!answered || !request.Response.Status) {
        // When the server never answered, its ErrorMessage is not used and kServerNotAnswering is
        // shown instead.
        const QString why = answered ? request.Response.ErrorMessage : kServerNotAnswering;
        Log(QStringLiteral("Seznam neuzavřených objednávek se nepodařilo načíst: ") + why);
        Chyba(why);
    }
}

TRestOrderButton* TFrameOrdersList::AddButton(const TDataOrder& aOrder) {
    auto* button = new TRestOrderButton(fCanvas);
    button->setObjectName(QStringLiteral("Order") + QString::number(aOrder.ID));
    // Full viewport width at NextTop; resizeEvent keeps the width in step later.
    button->setGeometry(0, NextTop, viewport()->width(), ViewSettings().ButtonHeight);
    button->SetChecked(false);
    button->Order().Assign(&aOrder);
    QFont font = this->font();
    font.setBold(false);
    button->setFont(font);
    button->SetFontColor(Qt::white);
    button->SetTag(aOrder.ID);
    button->SetPrice(aOrder.Total);
    button->setText(QStringLiteral("Obj. #") + QString::number(aOrder.ID));
    button->SetBackColor(kOrderColor);
    // The lambda keeps the button pointer, so every click goes through SelectItem with its own
    // button.
    connect(button, &QAbstractButton::clicked, this, [this, button] { SelectItem(button); });
    button->show();
    fButtons.push_back(button);
    // With ButtonHeight 60 and a gap of 8, the first button sits at 8 and the next at 76.
    NextTop += ViewSettings().ButtonHeight + ViewSettings().SpaceBetweenButtons;
    fCanvas->resize(viewport()->width(), NextTop);
    fCanvas->update();
    return button;
}

std::vector<TRestOrderButton*> TFrameOrdersList::Buttons() const {
    return fButtons;
}

void TFrameOrdersList::SelectItem(TRestOrderButton* aSender) {
    // A tap during a load is dropped; the list is about to be rebuilt.
    if (!aSender || fLoading)
        return;
    aSender->SetChecked(false);
    TFormOrderDetail& detail = Detail();
    if (!detail.SetOrder(&aSender->Order()))
        return;
    // Blocks until the dialog closes; OrderCancelled is read only after that.
    MessageBox::ShowModal(detail);
    // A cancelled order is gone from the day: the list shows what the server now holds.
    if (detail.OrderCancelled())
        RefreshSez();
}

void TFrameOrdersList::MoveItemsTo(QWidget* aTarget) {
    if (!aTarget)
        return;
    auto* layout = qobject_cast<QBoxLayout*>(aTarget->layout());
    // The buttons stay in fButtons, so a later ClearFrame still deletes them under their new
    // parent. Without a box layout they keep their old geometry.
    for (TRestOrderButton* button : fButtons) {
        button->setParent(aTarget);
        if (layout)
            layout->addWidget(button, 0, Qt::AlignTop);
        button->show();
    }
}

void TFrameOrdersList::resizeEvent(QResizeEvent* aEvent) {
    QScrollArea::resizeEvent(aEvent);
    const int width = viewport()->width();
    // The height never drops below NextTop, but a taller canvas is kept.
    fCanvas->resize(width, std::max(NextTop, fCanvas->height()));
    for (TRestOrderButton* button : Buttons())
        button->resize(width, button->height());
    if (ProgressBar1->isVisible())
        ProgressBar1->setGeometry(0, 0, this->width(), 16);
}

void TFrameOrdersList::wheelEvent(QWheelEvent* aEvent) {
    // A purely horizontal wheel turn has a y of 0 and goes to the default handler.
    const int turn = aEvent->angleDelta().y();
    if (turn == 0)
        return QScrollArea::wheelEvent(aEvent);
    QScrollBar* bar = verticalScrollBar();
    // Each turn moves the bar 10 units, down for a negative delta, whatever the size of the delta.
    bar->setValue(bar->value() + (turn < 0 ? 10 : -10));
    aEvent->accept();
}
