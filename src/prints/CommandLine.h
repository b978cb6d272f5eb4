#pragma once

#include <QGuiApplication>
#include <QString>
#include <cstdio>
#include <memory>

// Shared by the print commands of tavernica-cli.

// Fonts need a GUI application; a command-line program may have none yet. Returns the one
// made here (offscreen unless QT_QPA_PLATFORM says otherwise), or null when one exists.
std::unique_ptr<QGuiApplication> EnsureGuiApplication(const char* aProgramName); // a literal

// One line on the stream, flushed so that a caller waiting on it sees it at once.
void PrintLine(FILE* aStream, const QString& aText);
