/*
 * Turns a print result into the text the logs use, -1 or 0.
 */
#include "prints/PrintErrors.h"

QString PrintResultText(bool aResult) {
    return aResult ? QStringLiteral("-1") : QStringLiteral("0");
}
