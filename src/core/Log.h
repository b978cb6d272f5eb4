#pragma once

#include <QByteArrayView>
#include <QString>
#include <exception>

// The program's entry points to the operation log and the error log.
void Log(const QString& message);
// Log(headline + text) for long texts such as server answers, which are not copied to be
// joined; a text already in the system code page is written as it is.
void Log(QStringView headline, QStringView text);
void Log(QStringView headline, QByteArrayView codePageText);
// "Error (" + stack-trace text + ") " + description; never fails outwardly.
void Log(const std::exception& error);

// Appends "[<regional date and time>] message" to error.log in the log folder.
// Never throws: a file that cannot be written is noted in the operation log instead.
// Both logs hide the values of secret keys ("pin", "chip", ...) in quoted JSON.
void SaveErrorLog(const QString& message);

// The one report of an error caught at an operation's edge: its record in error.log and
// aHeadline + its description in the operation log, secrets hidden in both; never throws.
void ReportCaughtError(const QString& aHeadline, const std::exception& aError);

// The usual error-log record of a caught error: stack-trace text, ". ", description.
// There are no stack traces here, so the trace part is empty.
QString ErrorReportText(const std::exception& error);
