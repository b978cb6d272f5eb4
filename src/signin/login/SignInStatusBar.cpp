/*
 * Draws a dark status strip with three parts: a minimize picture at the left, a status text, and
 * an underlined "nastavit připojení ručně" link placed just after the text. The picture and the
 * link are plain labels. The event filter turns their mouse releases into actions: it minimizes
 * the top-level window or emits SetConnectionClicked. SetStatus re-runs the layout on every call,
 * because the link's position depends on the status text's width.
 */
#include "signin/login/SignInStatusBar.h"

#include <QEvent>
#include <QPainter>

namespace {

const QColor kBackground(0x13, 0x13, 0x13);
constexpr int kLinkGap = 3;
constexpr int kTextLeft = 36;

// A white bar near the bottom of a transparent 26×16 picture, drawn in code.
QPixmap MinimizePicture() {
    QPixmap picture(26, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(6, 11, 14, 3), Qt::white);
    return picture;
}

QLabel* WhiteLabel(QWidget* aParent) {
    auto* label = new QLabel(aParent);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    label->setFont(QFont(QStringLiteral("Tahoma"), 10));
    return label;
}

} // namespace

TSignInStatusBar::TSignInStatusBar(QWidget* aParent) : QFrame(aParent) {
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kBackground);
    setPalette(palette);

    ImageMinimize = new QLabel(this);
    ImageMinimize->setPixmap(MinimizePicture());
    // Centred vertically in the bar.
    ImageMinimize->setGeometry(4, (kHeight - 16) / 2, 26, 16);
    ImageMinimize->setCursor(Qt::PointingHandCursor);
    ImageMinimize->setToolTip(QStringLiteral("Minimalizovat"));
    ImageMinimize->installEventFilter(this);

    LabelStatus = WhiteLabel(this);
    LabelSetConnection = WhiteLabel(this);
    LabelSetConnection->setText(QStringLiteral("nastavit připojení ručně"));
    QFont underlined = LabelSetConnection->font();
    underlined.setUnderline(true);
    LabelSetConnection->setFont(underlined);
    LabelSetConnection->setCursor(Qt::PointingHandCursor);
    LabelSetConnection->installEventFilter(this);
    ClearFrame();
}

// Example: with kTextLeft 36 and a status 120 wide, right() is 155, so the link starts at 155 + 1
// + 3 = 159. The link is positioned even when hidden, so it is already in place when a later call
// shows it.
void TSignInStatusBar::SetStatus(const QString& aStatus, bool aShowSetConnection) {
    LabelStatus->setText(aStatus);
    LabelStatus->adjustSize();
    LabelStatus->move(kTextLeft, (kHeight - LabelStatus->height()) / 2);
    LabelSetConnection->adjustSize();
    LabelSetConnection->move(LabelStatus->geometry().right() + 1 + kLinkGap,
                             (kHeight - LabelSetConnection->height()) / 2);
    LabelSetConnection->setVisible(aShowSetConnection);
}

// Only mouse releases on the two labels are handled; any other event or object goes to the base
// filter.
bool TSignInStatusBar::eventFilter(QObject* aWatched, QEvent* aEvent) {
    if (aEvent->type() != QEvent::MouseButtonRelease)
        return QFrame::eventFilter(aWatched, aEvent);
    if (aWatched == LabelSetConnection) {
        emit SetConnectionClicked();
        return true;
    }
    if (aWatched == ImageMinimize) {
        // Minimizes the top-level window that holds the bar, not the bar itself.
        if (QWidget* window = this->window())
            window->showMinimized();
        return true;
    }
    return QFrame::eventFilter(aWatched, aEvent);
}
