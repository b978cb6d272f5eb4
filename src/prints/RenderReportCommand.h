#pragma once

#include <QStringList>

// The "render-report" command of tavernica-cli. The arguments follow the
// command's name:
//   FILE.fr3 [--var NAME=VALUE ...] [--rows DATASET=FILE.json ...] --out OUT.pdf|OUT.png
// Lays the template out with those variables and rows (a JSON array of
// objects per dataset; datasets without rows are empty) and writes the file.
// Returns 0 when written; 1 with a one-line reason on standard error when the
// template, a rows file or the output cannot be handled; 2 for wrong usage.
// Needs a QGuiApplication, and makes an offscreen one when there is no
// application object yet.
int RunRenderReport(const QStringList& args);
