#include "ServerLog.h"

#include <QDateTime>
#include <cstdio>

void ServerLog(const QString& text) {
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
                         QStringLiteral(" ") + text + QStringLiteral("\n");
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}
