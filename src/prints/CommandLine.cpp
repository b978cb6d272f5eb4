/*
 * Two helpers for command-line print commands: one creates a Qt GUI application, offscreen unless
 * the environment names a platform, only when none exists yet; the other writes one flushed line
 * in the local encoding.
 */
#include "prints/CommandLine.h"

std::unique_ptr<QGuiApplication> EnsureGuiApplication(const char* aProgramName) {
    if (QCoreApplication::instance())
        return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps argc and argv for the application's life.
    static int argc = 1;
    static char* argv[2] = {};
    argv[0] = const_cast<char*>(aProgramName);
    return std::make_unique<QGuiApplication>(argc, argv);
}

void PrintLine(FILE* aStream, const QString& aText) {
    std::fputs(aText.toLocal8Bit().constData(), aStream);
    std::fputc('\n', aStream);
    std::fflush(aStream);
}
