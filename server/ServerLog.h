#pragma once

#include <QString>

// One line on the server's standard error: time and text. Never given secrets.
void ServerLog(const QString& text);
