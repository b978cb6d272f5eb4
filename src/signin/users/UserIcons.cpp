/*
 * Draws the sign-in screens' white icons as vector shapes on a transparent square pixmap, so they
 * stay sharp at any requested size. Draw sets up a 100-by-100 logical canvas with a white brush
 * and no outline, and each public function supplies the shapes: one person, a person with a tie in
 * the header colour, two overlapping people, or a house.
 */
#include "signin/users/UserIcons.h"

#include "screens/Palette.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kIconColor(0xFF, 0xFF, 0xFF);
const QColor kManagerMark = Palette::kHeader;

// Draws on a square of side 100, scaled to the size asked for.
QPixmap Draw(int aSize, const std::function<void(QPainter&)>& aPaint) {
    // Clamped to at least 1 so that a zero or negative size still gives a drawable pixmap. The
    // scale below maps the 100-unit canvas onto it: for aSize 50, the point (100, 100) lands at
    // (50, 50).
    QPixmap pixmap(std::max(aSize, 1), std::max(aSize, 1));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixmap.width() / 100.0, pixmap.height() / 100.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kIconColor);
    aPaint(painter);
    return pixmap;
}

// The head is a 40-unit circle and the shoulders are a curve bulging upward between (10, 96) and
// (90, 96). aLeft and aTop shift the figure, and aScale shrinks it: at scale 0.6 and left 40, the
// head spans x 58..82.
void Person(QPainter& aPainter, qreal aLeft, qreal aTop, qreal aScale) {
    aPainter.drawEllipse(QRectF(aLeft + 30 * aScale, aTop + 8 * aScale, 40 * aScale, 40 * aScale));
    QPainterPath shoulders;
    shoulders.moveTo(aLeft + 10 * aScale, aTop + 96 * aScale);
    shoulders.cubicTo(aLeft + 10 * aScale, aTop + 58 * aScale, aLeft + 90 * aScale,
                      aTop + 58 * aScale, aLeft + 90 * aScale, aTop + 96 * aScale);
    // Closing the path joins the end back to the start along the bottom, so the shoulders fill as
    // a solid shape.
    shoulders.closeSubpath();
    aPainter.drawPath(shoulders);
}

} // namespace

QPixmap UserIcon(int aSize) {
    return Draw(aSize, [](QPainter& aPainter) { Person(aPainter, 0, 0, 1); });
}

QPixmap ManagerIcon(int aSize) {
    return Draw(aSize, [](QPainter& aPainter) {
        Person(aPainter, 0, 0, 1);
        // The brush changes only after the person is drawn, so the tie alone takes the mark
        // colour.
        aPainter.setBrush(kManagerMark);
        QPolygonF tie;
        tie << QPointF(46, 64) << QPointF(54, 64) << QPointF(58, 90) << QPointF(50, 98)
            << QPointF(42, 90);
        aPainter.drawPolygon(tie);
    });
}

QPixmap UsersIcon(int aSize) {
    return Draw(aSize, [](QPainter& aPainter) {
        Person(aPainter, 40, 10, 0.6);
        // Drawn second, so the larger front figure paints over the part of the first one it
        // overlaps.
        Person(aPainter, 0, 30, 0.7);
    });
}

QPixmap HomeIcon(int aSize) {
    return Draw(aSize, [](QPainter& aPainter) {
        QPolygonF house;
        house << QPointF(50, 8) << QPointF(94, 48) << QPointF(82, 48) << QPointF(82, 92)
              << QPointF(60, 92) << QPointF(60, 64) << QPointF(40, 64) << QPointF(40, 92)
              << QPointF(18, 92) << QPointF(18, 48) << QPointF(6, 48);
        aPainter.drawPolygon(house);
    });
}
