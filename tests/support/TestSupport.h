#pragma once

#include "core/SupportLibrary.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <utility>
#include <vector>

// Runs a test inside a fresh temporary folder as the current directory.
class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    QString path() const { return fDir.path(); }
    QString file(const QString& name) const { return fDir.filePath(name); }

private:
    QTemporaryDir fDir;
    QString fPrevious;
};

// Sets an environment variable for the scope of a test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QString& value);
    ~ScopedEnv();

private:
    QByteArray fName;
    QByteArray fPrevious;
    bool fHadPrevious;
};

// Runs aReset at the end of the scope: a global hook a test installed is removed even when an
// assertion ends the test early, and cannot leak into the tests after it.
class ScopedReset {
public:
    explicit ScopedReset(std::function<void()> aReset) : fReset(std::move(aReset)) {}
    ~ScopedReset() { fReset(); }
    ScopedReset(const ScopedReset&) = delete;
    ScopedReset& operator=(const ScopedReset&) = delete;

private:
    std::function<void()> fReset;
};

// Collects what Chyba and Zprava would show.
class MessageRecorder {
public:
    MessageRecorder();
    ~MessageRecorder();
    std::vector<std::pair<MessageKind, QString>> messages;
};

QString ReadTextFile(const QString& path); // in Windows-1250
int UnixMode(const QString& path);         // 0644 and the like; -1 when missing
QString ReadLogFile(const QString& path);  // in the logs' code page
QStringList ReadLogLines();                // today's operation log in the current directory
// The text of a PDF file as pdftotext reads it.
QString PdfText(const QString& fileName);
