#pragma once

#include <QString>

// Terminals hold names and notes in Windows-1250. A character the code page cannot carry
// would reach them as "?", so the server keeps no such text: this is the problem to report
// (naming the character), or empty when the code page carries the whole text.
QString CodePageProblem(QStringView text);
