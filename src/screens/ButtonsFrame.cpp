/*
 * Implements the scrolling button panel: the constructor builds a content widget that holds the
 * buttons as direct children, Buttons finds them there, and a resize or a changed work width runs
 * RefreshFrame. RefreshFrame sizes the grid through SetButtonsCount and then places the buttons
 * through ResizeButtons. SetButtonsCount hands its result back to SetWorkWidth, and SetWorkWidth's
 * early return when nothing changed ends that round trip.
 */
#include "screens/ButtonsFrame.h"

#include "screens/ButtonGrid.h"
#include "screens/Palette.h"
#include "screens/buttons/BaseRestButton.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace {
constexpr int kWheelStep = 10;
} // namespace

TButtonsFrame::TButtonsFrame(QWidget* aParent) : QScrollArea(aParent) {
    // The scroll area, its viewport and the content widget all get the same window colour, so no
    // style background shows around or between the buttons.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setTracking(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    setPalette(palette);
    viewport()->setAutoFillBackground(true);
    viewport()->setPalette(palette);
    // MakeButton parents each new button to this widget(), which is where Buttons searches.
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    content->setPalette(palette);
    setWidget(content);
}

void TButtonsFrame::SetWorkWidth(int aWorkWidth, int aColsInRow) {
    // Without this return, SetButtonsCount calling back from inside RefreshFrame would lay the
    // panel out again and again.
    if (aWorkWidth == fWorkWidth && aColsInRow == fColsInRow)
        return;
    fWorkWidth = aWorkWidth;
    fColsInRow = aColsInRow;
    RefreshFrame();
}

void TButtonsFrame::RefreshFrame() {
    SetButtonsCount(*this, static_cast<int>(Buttons().size()));
    ResizeButtons(*this, false);
}

void TButtonsFrame::SetFont(const QString& aFontName, int aFontSize) {
    QFont font(aFontName);
    font.setPointSize(aFontSize);
    setFont(font);
    for (TBaseRestButton* button : Buttons())
        button->setFont(font);
}

QList<TBaseRestButton*> TButtonsFrame::Buttons() const {
    // Only direct children, so any widget a button holds inside itself is not counted.
    return widget()->findChildren<TBaseRestButton*>(Qt::FindDirectChildrenOnly);
}

void TButtonsFrame::FreeButtons() {
    // Hidden and unparented at once, so Buttons() and the next layout no longer see the button;
    // deleteLater waits for the event loop, so a button can run this from its own click.
    for (TBaseRestButton* button : Buttons()) {
        button->hide();
        button->setParent(nullptr);
        button->deleteLater();
    }
}

void TButtonsFrame::resizeEvent(QResizeEvent* aEvent) {
    QScrollArea::resizeEvent(aEvent);
    RefreshFrame();
}

void TButtonsFrame::wheelEvent(QWheelEvent* aEvent) {
    // A wheel turned towards the user scrolls down.
    QScrollBar* bar = verticalScrollBar();
    // The sign of the delta alone picks the direction; each event moves 10 pixels, whatever the
    // size of the delta.
    const int step = aEvent->angleDelta().y() < 0 ? kWheelStep : -kWheelStep;
    bar->setValue(bar->value() + step);
    // Accepted so that the parent does not get the event as well.
    aEvent->accept();
}
