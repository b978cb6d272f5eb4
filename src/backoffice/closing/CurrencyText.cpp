#include "backoffice/closing/CurrencyText.h"

Extended ConvertCurrencyStringToDouble(const QString& aText) {
    QString text = aText;
    text.remove(QStringLiteral(" Kč"), Qt::CaseInsensitive);
    // Spaces group the thousands, whatever the system's own grouping is.
    text.remove(u' ');
    return StrToFloat(text);
}
