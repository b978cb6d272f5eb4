/*
 * Runs a program to its end in the given folder, with TAVERNICA_MACHINE_STORE pointing at
 * machine.ini in that folder, and gathers its exit code and output.
 */
#include "ProgramRun.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/prctl.h>

ProgramRun RunProgram(const QString& aProgram, const QStringList& aArguments,
                      const QString& aWorkDir, int aTimeoutMs) {
    QProcess process;
    process.setWorkingDirectory(aWorkDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TAVERNICA_MACHINE_STORE"), aWorkDir + u"/machine.ini");
    process.setProcessEnvironment(environment);
    // The child gets SIGKILL when the test process dies, so a crashed test leaves no program
    // running.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process.start(aProgram, aArguments);
    ProgramRun run;
    if (!process.waitForFinished(aTimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        // A run that times out comes back with exitCode -1 and empty output.
        return run;
    }
    // A crash also reads as -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
