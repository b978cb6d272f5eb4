/*
 * Reports the version built into the program and compares dotted version strings part by part as
 * numbers.
 */
#include "core/Version.h"

#include "core/BuildVersion.h"

#include <QFileInfo>
#include <QStringList>

void GetBuildInfo(uint16_t& major, uint16_t& minor, uint16_t& release, uint16_t& build) {
    major = TAVERNICA_VERSION_MAJOR;
    minor = TAVERNICA_VERSION_MINOR;
    release = TAVERNICA_VERSION_RELEASE;
    build = TAVERNICA_VERSION_BUILD;
}

QString GetVersion() {
    return QStringLiteral(TAVERNICA_VERSION);
}

QString FileVersionSimple() {
    uint16_t major, minor, release, build;
    GetBuildInfo(major, minor, release, build);
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}

QString FileVersionSimple(const QString& fileName) {
    // Only the running program has a known version, so a file gets one only when its canonical
    // path equals that of /proc/self/exe; a missing file canonicalises to empty and gets none.
    const QString running = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString asked = QFileInfo(fileName).canonicalFilePath();
    return !asked.isEmpty() && asked == running ? FileVersionSimple() : QString();
}

// True when available is newer. Parts compare as numbers, and a part that is not a number counts
// as 0. On a tie the longer string wins, so 1.2 against 1.2.0 counts as newer.
bool CompareVersion(const QString& installed, const QString& available) {
    const QStringList mine = installed.split(u'.');
    const QStringList offered = available.split(u'.');
    const qsizetype common = std::min(mine.size(), offered.size());
    for (qsizetype i = 0; i < common; ++i) {
        bool ok = false;
        int a = mine[i].toInt(&ok);
        if (!ok)
            a = 0;
        int b = offered[i].toInt(&ok);
        if (!ok)
            b = 0;
        if (a != b)
            return a < b;
    }
    return offered.size() > mine.size();
}
