#pragma once

#include <QStringList>

// The printing commands of tavernica-cli; the arguments start with the command's name:
//   printers                                      the printers the terminal can choose
//   print-test PRINTER [--queue FOLDER] [--wait SECONDS]
//                                                 a test page through a print queue
//   print-queue --queue FOLDER [--wait SECONDS]   prints what waits in a queue folder
// A queue folder keeps what could not be printed for the next run; never give the folder of
// a running terminal. Each run waits for its documents (30 s unless told) and says what
// happened. Returns 0 when everything printed, 1 when something still waits or failed, 2
// for wrong usage. Needs a QGuiApplication, and makes an offscreen one when there is none.
int RunPrintCommand(const QStringList& args);
bool IsPrintCommand(const QString& aName);

// The test page: the printer's name, the time and Czech text that shows a wrong code page.
struct TPreparedDocument;
TPreparedDocument PrintTestPage(const QString& aPrinter);
