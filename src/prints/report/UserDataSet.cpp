/*
 * Moves the record number and forwards each step to the owner's callback when that callback is
 * set.
 */
#include "prints/report/UserDataSet.h"

void TUserDataSet::First() {
    fRecNo = 0;
    if (OnFirst)
        OnFirst();
}

void TUserDataSet::Next() {
    ++fRecNo;
    if (OnNext)
        OnNext();
}

void TUserDataSet::Prior() {
    if (fRecNo > 0)
        --fRecNo;
    if (OnPrior)
        OnPrior();
}

bool TUserDataSet::Eof() const {
    // Without an end callback the set reports its end at once and so reads as empty.
    return !OnCheckEOF || OnCheckEOF();
}

QString TUserDataSet::Value(const QString& field) const {
    return OnGetValue ? OnGetValue(field) : QString();
}
