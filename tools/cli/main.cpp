#include "cli/CliCommand.h"
#include "core/LogFiles.h"
#include "prints/PrintTestCommand.h"
#include "prints/RenderReportCommand.h"

#include <QCoreApplication>

int main(int argc, char** argv) {
    // A log only when asked for (--log first): the tool runs from any folder, often a shared
    // one, and its exchanges name users and tables.
    const bool logAsked = argc > 1 && qstrcmp(argv[1], "--log") == 0;
    SetLogFilesEnabled(logAsked);
    if (logAsked) {
        argv[1] = argv[0];
        ++argv;
        --argc;
    }
    // Rendering needs a GUI application of its own (offscreen), so it runs before any other.
    if (argc > 1 && qstrcmp(argv[1], "render-report") == 0) {
        QStringList arguments;
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return RunRenderReport(arguments);
    }
    // Printing lays pages out: a GUI application as well.
    if (argc > 1 && IsPrintCommand(QString::fromLocal8Bit(argv[1]))) {
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return RunPrintCommand(arguments);
    }
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return RunCli(app.arguments().mid(1), out, err);
}
