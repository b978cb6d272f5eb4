#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real tavernica-server with a fresh database seeded from the demo file, on a loopback
// address of its own (the notification port is fixed, so servers never share an address).
class E2EServer {
public:
    E2EServer();
    ~E2EServer();

    const QString& Address() const { return fAddress; }
    // The stand-in's own log so far.
    QString Output() const;

private:
    QTemporaryDir fDir;
    QString fAddress;
    QProcess fProcess;
};

// Runs a program built beside the tests and gives its exit code (-1 when it did not end in
// time) with its standard output and error.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};
ProgramRun RunProgram(const QString& aProgram, const QStringList& aArguments,
                      const QString& aWorkDir, int aTimeoutMs = 30000);
