#pragma once

#include <QStringList>
#include <QTextStream>

// tavernica-cli [--server ADDR] [--port N] [--login L --key K] [--hash H] METHOD [key=value ...]
// Exit codes of a request: 0 the server agreed, 1 it refused (or answered unreadably),
// 2 no exchange took place (or the command line was wrong).
int RunCli(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr);
