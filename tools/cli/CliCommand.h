#pragma once

#include <QStringList>
#include <QTextStream>

// tavernica-cli [--server ADDR] [--port N] [--login L] [--key-file F] [--hash H]
//               METHOD [key=value ...]
// The API key comes from the file, else TAVERNICA_API_KEY, else the machine store; never
// from the command line, which every user of the machine can read. --help lists the methods.
// Exit codes of a request: 0 the server agreed, 1 it refused (or answered unreadably),
// 2 no exchange took place (or the command line was wrong).
int RunCli(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr);
