#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;
class TRestActionButton;

// A key of the design: white caption in aFont on aColor, found by its object name.
TRestActionButton* NewActionKey(QWidget* aParent, const QString& aName, const QString& aCaption,
                                const QColor& aColor, const QFont& aFont);
