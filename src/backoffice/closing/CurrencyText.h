#pragma once

#include "core/NumberText.h"

#include <QString>

// An amount as DisplayPrice shows it, back into a number: every " Kč" (any case) and every
// space go, the rest is a regional decimal. Throws ConvertError when no number is left
// (a label still showing "??").
Extended ConvertCurrencyStringToDouble(const QString& aText);
