#pragma once

#include <QString>
#include <QStringList>

// A program built beside the tests, run to its end in a folder of its own that also holds
// its machine store: its exit code (-1 when it did not end in time) and its output.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

ProgramRun RunProgram(const QString& aProgram, const QStringList& aArguments,
                      const QString& aWorkDir, int aTimeoutMs = 30000);
