#pragma once

#include "TestSupport.h"
#include "prints/report/Report.h"

#include <QHash>
#include <QList>
#include <QString>
#include <map>

// Rows of a test dataset: one field map per row.
class TestRows {
public:
    TestRows(const QString& name, QList<QHash<QString, QString>> rows);
    TUserDataSet DataSet;

private:
    QList<QHash<QString, QString>> fRows;
};

// A design from .fr3 text with its page wrapped around the given bands, in the
// terminal's receipt geometry (80 mm paper, 3 mm margins, endless).
QByteArray ReceiptPageDesign(const QString& bands, const QString& pageAttributes = QString());

// Prepares the design with these variables and datasets.
TPreparedDocument Prepare(const QByteArray& design,
                          const std::map<QString, QString>& variables = {},
                          std::initializer_list<TUserDataSet*> dataSets = {});
