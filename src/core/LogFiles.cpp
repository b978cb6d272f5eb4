/*
 * Holds the process-wide log switch and code page, finds the log folder from the environment, and
 * converts log text to and from the chosen code page.
 */
#include "core/LogFiles.h"

#include "core/OwnerOnly.h"
#include "platform/Cp1250.h"

#include <QDir>
#include <QFileInfo>
#include <atomic>

namespace {

// Atomic, so a setting changed on one thread is read whole on another without a lock.
std::atomic<bool> gEnabled{true};
std::atomic<LogCodePage> gCodePage{LogCodePage::Utf8};

} // namespace

QString LogFolder() {
    // Only the exact value "1" selects a portable run; any other value falls through to the state
    // folder.
    if (qEnvironmentVariable("TAVERNICA_PORTABLE") == u"1")
        return QDir::currentPath();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // XDG base folders are absolute; a relative one is ignored.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/tavernica");
}

bool PrepareLogFolder(const QString& aFolder) {
    // An existing folder keeps its mode: a portable run's is the folder it started in.
    return QFileInfo(aFolder).isDir() || OwnerOnlyFolder(aFolder);
}

void SetLogFilesEnabled(bool aEnabled) {
    gEnabled = aEnabled;
}

bool LogFilesEnabled() {
    return gEnabled;
}

void SetLogCodePage(LogCodePage aCodePage) {
    gCodePage = aCodePage;
}

void AppendLogText(QByteArray& aLine, QStringView aText) {
    if (gCodePage == LogCodePage::Windows1250)
        cp1250::appendEncoded(aLine, aText);
    else
        aLine += aText.toUtf8();
}

// The bytes are already Windows-1250: they are copied unchanged for that code page and converted
// to UTF-8 otherwise.
void AppendLogText(QByteArray& aLine, QByteArrayView aWindows1250Text) {
    if (gCodePage == LogCodePage::Windows1250)
        aLine += aWindows1250Text;
    else
        cp1250::appendUtf8(aLine, aWindows1250Text);
}

QString DecodeLogText(QByteArrayView aContent) {
    return gCodePage == LogCodePage::Windows1250 ? cp1250::decode(aContent)
                                                 : QString::fromUtf8(aContent);
}
