/*
 * Lays out a 25-pixel bottom bar by absolute positions, with no layout manager. The minimise
 * picture at the left minimises the top-level window, and the status text sits at x 38. SetStatus
 * places the connection link just after the text. The notice label is pinned to the right edge;
 * AddNotice joins every notice received so far, and one click clears them all and hides the label.
 * resizeEvent pins the notice again whenever the bar's width changes.
 */
#include "screens/summary/FrameStatusBar.h"

#include "screens/Palette.h"
#include "screens/summary/ClickableLabel.h"

#include <QPainter>
#include <QWindow>

namespace {

constexpr int kHeight = 25;
constexpr int kLinkGap = 3;

// The picture is drawn in code: a 12 by 2 white bar near the bottom of a transparent 26 by 16
// pixmap.
QPixmap MinimizePicture() {
    QPixmap picture(26, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(7, 11, 12, 2), Qt::white);
    return picture;
}

QFont StatusFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(13);
    return font;
}

} // namespace

TFrameStatusBar::TFrameStatusBar(QWidget* aParent) : QFrame(aParent) {
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Palette::kWindow);
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    setFont(StatusFont());

    fImageMinimize = new TClickableLabel(this);
    fImageMinimize->setPixmap(MinimizePicture());
    // Centred vertically: (25 - 16) / 2 = 4.
    fImageMinimize->setGeometry(4, (kHeight - 16) / 2, 26, 16);
    fImageMinimize->setCursor(Qt::PointingHandCursor);
    fImageMinimize->setToolTip(QStringLiteral("Minimalizovat"));
    // window() is the top-level window containing the bar, so the whole window is minimised, not
    // the bar.
    connect(fImageMinimize, &TClickableLabel::Clicked, this, [this] { window()->showMinimized(); });

    fLabelStatus = new QLabel(this);
    fLabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    // The window around sets a style sheet, which a palette of this frame does not outweigh.
    setStyleSheet(QStringLiteral("QLabel{color:white}"));
    // Centred on the font's height with integer division; for a 15-pixel font, y = (25 - 15) / 2 =
    // 5.
    fLabelStatus->move(38, (kHeight - fLabelStatus->fontMetrics().height()) / 2);

    fLabelSetConnection = new TClickableLabel(QStringLiteral("nastavit připojení ručně"), this);
    QFont link = StatusFont();
    link.setUnderline(true);
    fLabelSetConnection->setFont(link);
    fLabelSetConnection->setCursor(Qt::PointingHandCursor);
    // Sized to its text now, because SetStatus only moves it and never resizes it.
    fLabelSetConnection->adjustSize();
    connect(fLabelSetConnection, &TClickableLabel::Clicked, this,
            &TFrameStatusBar::SetConnectionClicked);
    fLabelNotice = new TClickableLabel(this);
    fLabelNotice->setObjectName(QStringLiteral("LabelNotice"));
    fLabelNotice->setCursor(Qt::PointingHandCursor);
    fLabelNotice->setStyleSheet(
        QStringLiteral("QLabel{color:black;background:#FFD54F;padding:0 6px}"));
    // Stays hidden until the first AddNotice.
    fLabelNotice->hide();
    // One click drops every collected notice, not only the newest one.
    connect(fLabelNotice, &TClickableLabel::Clicked, this, [this] {
        fNotices.clear();
        fLabelNotice->hide();
    });
    ClearFrame();
}

// Duplicates are kept; after notices "A" and "B" the label reads "A · B". The width follows the
// text, while the height is fixed at the bar's 25 pixels.
void TFrameStatusBar::AddNotice(const QString& aNotice) {
    fNotices << aNotice;
    fLabelNotice->setText(fNotices.join(QStringLiteral(" · ")));
    fLabelNotice->adjustSize();
    fLabelNotice->setFixedHeight(kHeight);
    PlaceNotice();
    fLabelNotice->show();
    // Raised above the status text and link, which a long notice may overlap.
    fLabelNotice->raise();
}

void TFrameStatusBar::resizeEvent(QResizeEvent* aEvent) {
    QFrame::resizeEvent(aEvent);
    PlaceNotice();
}

void TFrameStatusBar::PlaceNotice() {
    // Right-aligned; a notice wider than the bar gets a negative x, and its start falls outside
    // the bar.
    fLabelNotice->move(width() - fLabelNotice->width(), 0);
}

void TFrameStatusBar::SetStatus(const QString& aStatus, bool aShowSetConnection) {
    fLabelStatus->setText(aStatus);
    fLabelStatus->adjustSize();
    // The link is moved on every call, even when hidden, so it is already in place when later
    // shown.
    fLabelSetConnection->move(fLabelStatus->x() + fLabelStatus->width() + kLinkGap,
                              fLabelStatus->y());
    fLabelSetConnection->setVisible(aShowSetConnection);
}

QLabel* TFrameStatusBar::LabelStatus() const {
    return fLabelStatus;
}

QLabel* TFrameStatusBar::LabelSetConnection() const {
    return fLabelSetConnection;
}

QLabel* TFrameStatusBar::ImageMinimize() const {
    return fImageMinimize;
}

QLabel* TFrameStatusBar::LabelNotice() const {
    return fLabelNotice;
}
