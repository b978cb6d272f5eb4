#pragma once

#include "storage/Database.h"

#include <QString>
#include <QStringView>
#include <span>

// A row type's columns declared once, in SELECT order: the column list, the INSERT and
// UPDATE texts, their binds and the reading of a result row are all made from it, so a
// column cannot be added to one of them and forgotten in another.
template <class Row> struct Column {
    QStringView name;
    void (*read)(Row&, const SqlQuery&, int column) = nullptr;
    void (*bind)(SqlQuery&, const Row&) = nullptr;
    bool key = false;     // the id: given by the database, the WHERE of an UPDATE
    bool updated = true;  // written by UPDATE
    bool stored = true;   // a column of this table, written by INSERT
    bool selected = true; // read by SELECT
    QStringView insertAs; // a fixed SQL value every INSERT writes instead of the row's

    // Set by INSERT only.
    constexpr Column once() const {
        Column column = *this;
        column.updated = false;
        return column;
    }
    // A new row always starts with this value (a closure id of 0, no closing moment).
    constexpr Column insertedAs(QStringView sql) const {
        Column column = *this;
        column.insertAs = sql;
        return column;
    }
};

namespace columns {

inline void readValue(const SqlQuery& q, int column, int& value) {
    value = q.integer(column);
}
inline void readValue(const SqlQuery& q, int column, bool& value) {
    value = q.flag(column);
}
inline void readValue(const SqlQuery& q, int column, long double& value) {
    value = q.decimal(column);
}
inline void readValue(const SqlQuery& q, int column, double& value) {
    value = q.real(column);
}
inline void readValue(const SqlQuery& q, int column, QString& value) {
    value = q.text(column);
}

} // namespace columns

// The columns of Row, each read and bound by its member's type.
template <class Row> struct Columns {
    template <auto Member> static constexpr Column<Row> of(QStringView name) {
        Column<Row> column;
        column.name = name;
        column.read = [](Row& row, const SqlQuery& q, int index) {
            columns::readValue(q, index, row.*Member);
        };
        column.bind = [](SqlQuery& q, const Row& row) { q.bind(row.*Member); };
        return column;
    }

    template <auto Member> static constexpr Column<Row> id() {
        Column<Row> column = of<Member>(u"id");
        column.key = true;
        column.updated = false;
        return column;
    }

    // A column of a joined table, named with its table's alias: read only.
    template <auto Member> static constexpr Column<Row> joined(QStringView name) {
        Column<Row> column = of<Member>(name);
        column.stored = false;
        column.updated = false;
        return column;
    }

    // A column no member holds, always written with the same SQL value.
    static constexpr Column<Row> constant(QStringView name, QStringView sql) {
        Column<Row> column;
        column.name = name;
        column.insertAs = sql;
        column.updated = false;
        column.selected = false;
        return column;
    }

    // A moment that is NULL in the database while the row holds 0 (a desk or an order not
    // yet closed).
    template <auto Member> static constexpr Column<Row> momentOrNull(QStringView name) {
        Column<Row> column;
        column.name = name;
        column.read = [](Row& row, const SqlQuery& q, int index) {
            row.*Member = q.isNull(index) ? 0 : q.real(index);
        };
        column.bind = [](SqlQuery& q, const Row& row) {
            q.bind(row.*Member == 0 ? QVariant(QMetaType::fromType<double>())
                                    : QVariant(row.*Member));
        };
        return column;
    }
};

// A table of the database with the columns of its row type.
template <class Row> class RowTable {
public:
    // With an alias, the table's own columns are selected as "<alias>.<name>", so that the
    // rest of the statement may join other tables.
    template <size_t N>
    constexpr RowTable(QStringView table, const Column<Row> (&columns)[N], QStringView alias = {})
        : fTable(table), fAlias(alias), fColumns(columns) {}

    // "SELECT <every selected column> FROM <table> [alias] " and the rest of the statement.
    QString selectSql(const QString& rest) const {
        QString sql = QStringLiteral("SELECT ");
        bool first = true;
        for (const Column<Row>& column : fColumns) {
            if (!column.selected)
                continue;
            if (!first)
                sql += QStringLiteral(", ");
            first = false;
            if (column.stored && !fAlias.isEmpty())
                sql += fAlias + u'.';
            sql += column.name;
        }
        sql += QStringLiteral(" FROM ") + fTable;
        if (!fAlias.isEmpty())
            sql += u' ' + fAlias;
        return sql + u' ' + rest;
    }

    // Every stored column but the id; bindInsert binds those without a fixed value.
    // aVerb may be "INSERT OR REPLACE".
    QString insertSql(QStringView aVerb = u"INSERT") const {
        QString names;
        QString values;
        for (const Column<Row>& column : fColumns) {
            if (column.key || !column.stored)
                continue;
            if (!names.isEmpty()) {
                names += QStringLiteral(", ");
                values += QStringLiteral(", ");
            }
            names += column.name;
            values += column.insertAs.isEmpty() ? QStringView(u"?") : column.insertAs;
        }
        return aVerb.toString() + QStringLiteral(" INTO ") + fTable + QStringLiteral(" (") + names +
               QStringLiteral(") VALUES (") + values + u')';
    }

    // The updated columns, found by the id; bindUpdate binds them and then the id.
    QString updateSql() const {
        QString sets;
        for (const Column<Row>& column : fColumns) {
            if (!column.updated)
                continue;
            if (!sets.isEmpty())
                sets += QStringLiteral(", ");
            sets += column.name + QStringLiteral(" = ?");
        }
        return QStringLiteral("UPDATE ") + fTable + QStringLiteral(" SET ") + sets +
               QStringLiteral(" WHERE id = ?");
    }

    void bindInsert(SqlQuery& q, const Row& row) const {
        for (const Column<Row>& column : fColumns)
            if (!column.key && column.stored && column.insertAs.isEmpty())
                column.bind(q, row);
    }

    void bindUpdate(SqlQuery& q, const Row& row) const {
        for (const Column<Row>& column : fColumns)
            if (column.updated)
                column.bind(q, row);
        for (const Column<Row>& column : fColumns)
            if (column.key)
                column.bind(q, row);
    }

    // The current result row of a query made by selectSql.
    Row read(const SqlQuery& q) const {
        Row row;
        int index = 0;
        for (const Column<Row>& column : fColumns)
            if (column.selected)
                column.read(row, q, index++);
        return row;
    }

private:
    QStringView fTable;
    QStringView fAlias;
    std::span<const Column<Row>> fColumns;
};
