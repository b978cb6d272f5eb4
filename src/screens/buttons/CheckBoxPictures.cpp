/*
 * Paints the four check-box images the first time any picture is asked for, then hands them out by
 * name. CheckBoxPictureName builds the name for a key's state; for example, checked and disabled
 * gives "CHECKED_D". The disabled pictures use a lighter grey frame and a grey face instead of
 * white.
 */
#include "screens/buttons/CheckBoxPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kWidth = 20;
constexpr int kHeight = 19;

QImage Draw(bool aChecked, bool aEnabled) {
    const QColor frame = aEnabled ? QColor(0x33, 0x33, 0x33) : QColor(0x9E, 0x9E, 0x9E);
    const QColor face = aEnabled ? QColor(Qt::white) : QColor(0xD6, 0xD6, 0xD6);
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill leaves the corners outside the rounded frame showing whatever is
    // beneath.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame, 1.5));
    painter.setBrush(face);
    // The box spans 1.5 to 18.5 across and 1 to 18 down, which keeps the 1.5-wide pen inside the
    // 20 x 19 image.
    painter.drawRoundedRect(QRectF(1.5, 1.0, 17.0, 17.0), 2.0, 2.0);
    if (aChecked) {
        QPainterPath tick;
        tick.moveTo(5.0, 9.5);
        tick.lineTo(8.5, 13.0);
        tick.lineTo(15.0, 5.5);
        painter.setBrush(Qt::NoBrush);
        // The tick uses the frame colour with a thicker pen and round caps and joins, and no brush
        // so the path is not filled.
        painter.setPen(QPen(frame, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(tick);
    }
    return image;
}

} // namespace

QImage CheckBoxPicture(const QString& aName) {
    static const QImage checked = Draw(true, true);
    static const QImage unchecked = Draw(false, true);
    static const QImage checkedDisabled = Draw(true, false);
    static const QImage uncheckedDisabled = Draw(false, false);
    if (aName == u"CHECKED")
        return checked;
    if (aName == u"UNCHECKED")
        return unchecked;
    if (aName == u"CHECKED_D")
        return checkedDisabled;
    if (aName == u"UNCHECKED_D")
        return uncheckedDisabled;
    return {};
}

QString CheckBoxPictureName(bool aChecked, bool aEnabled) {
    QString name = aChecked ? QStringLiteral("CHECKED") : QStringLiteral("UNCHECKED");
    if (!aEnabled)
        name += QStringLiteral("_D");
    return name;
}
