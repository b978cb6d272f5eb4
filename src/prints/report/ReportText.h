#pragma once

#include <QString>
#include <QStringView>
#include <functional>

// Answers one placeholder: a dataset field (dataSet not empty) or a variable.
using TReportValueResolver = std::function<QString(const QString& dataSet, const QString& name)>;

// Replaces [Variable] and [DataSet."Field"] (also written [<...>]) with their
// values. Any other bracketed expression is outside the subset and gives
// empty text; an unmatched "[" is kept as it is.
QString ExpandReportText(QStringView text, const TReportValueResolver& resolve);

// Removes the simple formatting tags a memo may allow (<b>, <i>, <u>, <s>,
// <sub>, <sup>, <font ...>, <nowrap>): their formatting is outside the subset.
QString StripSimpleTags(const QString& text);
