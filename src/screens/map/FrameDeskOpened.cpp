/*
 * Shows a drop-down scroll list of the open tables fetched from the server, placed right under an
 * anchor widget. Display toggles it: a call while it is visible hides it, and otherwise it
 * rebuilds one button per table, sizes the content and hands the fetched list on through
 * fListTaken. While the list is shown, an application-wide event filter hides it on any press
 * outside both the list and its anchor; hideEvent and the destructor remove that filter again.
 */
#include "screens/map/FrameDeskOpened.h"

#include "api/ClientRequestDesks.h"
#include "screens/Fonts.h"
#include "screens/Palette.h"
#include "screens/TouchScrolling.h"
#include "screens/buttons/RestDeskButton.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

// Each button is 54 px tall, a new row starts 44 px below the previous one, 8 px is the margin on
// every side, and one wheel notch scrolls 10 px.
constexpr int kRowHeight = 54; // a finger's
constexpr int kRowStep = 44;
constexpr int kMargin = 8;
constexpr int kWheelStep = 10;

} // namespace

TFrameDeskOpened::TFrameDeskOpened(QWidget* aParent) : QScrollArea(aParent) {
    setObjectName(QStringLiteral("FrameDesks"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("TFrameDeskOpened, TFrameDeskOpened > QWidget > QWidget "
                                 "{background:#434343}"));
    auto* content = new QWidget;
    setWidget(content);
    resize(320, 240);
    // Starts hidden; only Display shows it.
    EnableTouchScrolling(*this);
    hide();
}

TFrameDeskOpened::~TFrameDeskOpened() {
    qApp->removeEventFilter(this);
}

QList<TRestDeskButton*> TFrameDeskOpened::Buttons() const {
    return widget()->findChildren<TRestDeskButton*>();
}

// Buttons are detached and hidden at once, so a fresh list never mixes with the old one, but they
// are deleted later.
void TFrameDeskOpened::FreeButtons() {
    // Later: the list is rebuilt from inside a button's own click too.
    for (TRestDeskButton* button : Buttons()) {
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
}

void TFrameDeskOpened::Display(int aWithout, QWidget* aParent,
                               std::function<void(int aDeskID)> aAction, int aMaxHeight) {
    fAnchor = aParent;
    // The anchor's top-left corner, mapped into this widget's parent, places the list flush under
    // the anchor at the anchor's width while keeping the current height.
    const QRect anchor(aParent->mapTo(parentWidget(), QPoint(0, 0)), aParent->size());
    setGeometry(anchor.left(), anchor.bottom() + 1, anchor.width(), height());
    // The buttons are freed even when the call only hides the list, so a hidden list never keeps
    // stale tables.
    FreeButtons();
    if (isVisible()) {
        hide();
        return;
    }
    TClientRequestDesks request;
    // When the request fails, no buttons are built and the list still opens empty at its previous
    // height.
    if (request.ExecuteList() && request.Response.Status && request.Response.Desks) {
        TOwningList<TDataDesk>& desks = *request.Response.Desks;
        const int count = static_cast<int>(desks.size());
        int buttonWidth = width() - 2 * kMargin;
        // Leaves 16 px for the vertical scroll bar when the rows overflow. For example, with 8
        // tables and aMaxHeight 300, 8 × 44 = 352 is greater than 300, so the buttons narrow by 16
        // px. The count includes the skipped table aWithout.
        if (aMaxHeight < count * kRowStep)
            buttonWidth -= 16;
        int y = kMargin;
        int listHeight = kMargin;
        for (const auto& desk : desks) {
            if (desk->ID == aWithout)
                continue;
            auto* button = new TRestDeskButton(widget());
            button->setObjectName(QStringLiteral("DeskOpened"));
            button->SetTag(desk->ID);
            button->setGeometry(kMargin, y, buttonWidth, kRowHeight);
            button->SetBackColor(Palette::kField);
            button->setFont(DosisFont(16, true));
            button->SetFontColor(Qt::white);
            button->setText(desk->Name.str());
            button->SetPrice(desk->_SumPrice);
            button->SetPriceFont(DosisFont(10, true));
            button->SetPriceFontColor(Qt::white);
            button->setCursor(Qt::PointingHandCursor);
            const int id = desk->ID;
            // The id is captured by value, so the callback does not depend on the button or the
            // desk list, which is moved away below.
            connect(button, &QAbstractButton::clicked, this, [aAction, id] {
                if (aAction)
                    aAction(id);
            });
            button->show();
            // For example, three rows sit at y 8, 52 and 96, which gives a content height of 96 +
            // 54 + 8 = 158.
            listHeight = y + kRowHeight + kMargin;
            y += kRowStep;
        }
        widget()->resize(width() - (buttonWidth < width() - 2 * kMargin ? 16 : 0), listHeight);
        // An aMaxHeight of 0 means no cap; otherwise the frame is as tall as the list but no
        // taller than aMaxHeight, and the rest scrolls.
        resize(width(), aMaxHeight != 0 ? std::min(listHeight, aMaxHeight) : listHeight);
        if (fListTaken)
            fListTaken(std::move(desks));
    }
    show();
    raise();
    // The filter is installed only while the list is shown, so outside clicks are watched only
    // then.
    qApp->installEventFilter(this);
}

// Passes every event on to the base filter, so a click outside still reaches its target after the
// list hides.
bool TFrameDeskOpened::eventFilter(QObject* aWatched, QEvent* aEvent) {
    const QEvent::Type type = aEvent->type();
    if (isVisible() && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)) {
        const QPoint global = static_cast<QMouseEvent*>(aEvent)->globalPosition().toPoint();
        auto under = [&global](const QWidget* aWidget) {
            return aWidget && aWidget->isVisible() &&
                   aWidget->rect().contains(aWidget->mapFromGlobal(global));
        };
        // The anchor toggles the list itself; a click there is not "outside".
        if (qobject_cast<QWidget*>(aWatched) && !under(this) && !under(fAnchor))
            hide();
    }
    return QScrollArea::eventFilter(aWatched, aEvent);
}

void TFrameDeskOpened::hideEvent(QHideEvent* aEvent) {
    qApp->removeEventFilter(this);
    QScrollArea::hideEvent(aEvent);
}

void TFrameDeskOpened::wheelEvent(QWheelEvent* aEvent) {
    QScrollBar* bar = verticalScrollBar();
    // Every wheel event moves exactly 10 px, down for a negative delta and up otherwise, whatever
    // the size of the delta.
    bar->setValue(bar->value() + (aEvent->angleDelta().y() < 0 ? kWheelStep : -kWheelStep));
    aEvent->accept();
}
