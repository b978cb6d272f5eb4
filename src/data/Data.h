#pragma once

#include <QString>
#include <memory>
#include <vector>

// Base of every record. Each record class also has Assign(const JsonValue&),
// which fills it from one JSON object of the server.
class TData {
public:
    TData() = default;
    virtual ~TData() = default;
    TData(const TData&) = delete;
    TData& operator=(const TData&) = delete;

    virtual void ClearData();
    // Copies Exists and ID; derived classes copy their own fields only when aData
    // is of their class.
    virtual void Assign(const TData* aData);
    virtual std::unique_ptr<TData> Clone() const;

    QString TableName;
    bool Exists = false;
    int ID = 0;
};

// A new record of T filled by Assign from the source.
template <class T> std::unique_ptr<T> CloneAs(const T& source) {
    auto copy = std::make_unique<T>();
    copy->Assign(&source);
    return copy;
}

template <class T> using TOwningList = std::vector<std::unique_ptr<T>>;
