#pragma once

#include <QRect>
#include <QString>

class QWidget;
class TRestActionButton;

// A green key with the check-box picture: one of a window's choices (payment method, discount
// kind and the like).
TRestActionButton* NewChoiceKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QRect& aGeometry);
