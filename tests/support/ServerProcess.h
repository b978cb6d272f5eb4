#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// A tavernica-server run by a test, a benchmark or a script's check. Its log goes to a file (a
// pipe nobody drains stops the server once it is full), it dies with the program that started
// it, and it counts as up once it has written its ready file, which it does when it listens.
class ServerProcess {
public:
    struct Options {
        QString Executable;
        QString Address;
        int Port = 3333;
        QString Database;
        QString Seed;      // none: no seed
        QString Folder;    // where its log and ready file go
        QStringList Extra; // further arguments
    };

    explicit ServerProcess(Options aOptions);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // Throws std::runtime_error, with the log, when it does not come up within 15 s.
    void start(const QStringList& aExtra = {});
    void stop();
    // SIGTERM; true when it ended by itself with exit code 0.
    bool terminate();
    // SIGKILL, as a power cut or a crash would end it: no chance to finish anything.
    void kill();
    bool running() const { return fProcess.state() != QProcess::NotRunning; }
    qint64 processId() const { return fProcess.processId(); }
    // What it logged since the last start.
    QString log() const;
    QString logPath() const;

private:
    QString readyPath() const;

    Options fOptions;
    QProcess fProcess;
    qint64 fLogStart = 0;
};
