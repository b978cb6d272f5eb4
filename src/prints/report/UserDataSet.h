#pragma once

#include <QString>
#include <functional>

// A row set the engine walks through callbacks of the module that owns the
// rows: first, next, end and field value. The engine keeps the record number.
class TUserDataSet {
public:
    explicit TUserDataSet(QString userName) : UserName(std::move(userName)) {}

    QString UserName; // the name the design uses
    std::function<void()> OnFirst;
    std::function<void()> OnNext;
    std::function<void()> OnPrior;
    std::function<bool()> OnCheckEOF; // true past the last row
    std::function<QString(const QString& field)> OnGetValue;

    int RecNo() const { return fRecNo; }
    void First();
    void Next();
    void Prior();
    bool Eof() const;
    QString Value(const QString& field) const;

private:
    int fRecNo = 0;
};
