#pragma once

#include <QString>

// The Boolean as the print logs write it: -1 for true, 0 for false.
QString PrintResultText(bool aResult);
