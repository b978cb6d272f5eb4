#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Where and how the operation log and error.log are written.

// The folder of the logs: the current folder for a portable run (TAVERNICA_PORTABLE=1), else
// the user's state folder, $XDG_STATE_HOME/tavernica or ~/.local/state/tavernica.
QString LogFolder();
// The folder, made owner-only when it had to be made; false when it cannot be.
bool PrepareLogFolder(const QString& aFolder);

// The command-line tool writes logs only when asked.
void SetLogFilesEnabled(bool aEnabled);
bool LogFilesEnabled();

// UTF-8, unless a setting keeps Windows-1250 for older tools that read the logs.
enum class LogCodePage { Utf8, Windows1250 };
void SetLogCodePage(LogCodePage aCodePage);
// The text onto the end of a log line, in the logs' code page.
void AppendLogText(QByteArray& aLine, QStringView aText);
void AppendLogText(QByteArray& aLine, QByteArrayView aWindows1250Text);
// A log file's content as text.
QString DecodeLogText(QByteArrayView aContent);
