#pragma once

#include "kitchen/KitchenBoard.h"

#include <QByteArray>
#include <QString>

// What a display's request asks for, from its method and path alone.
struct DisplayRoute {
    enum class Kind {
        Page,
        Asset,
        Events,
        Act,
        StatisticsPage,
        StatisticsJson,
        StatisticsCsv,
        NotFound,
        MethodNotAllowed
    };

    Kind kind = Kind::NotFound;
    QString station; // Page, Events, Act
    QString asset;   // Asset: the file name
    KitchenBoard::Action action = KitchenBoard::Action::Bump;
};

// GET /kds/<station>, GET /kds/<station>/events, GET /kds-static/<file>,
// POST /kds/<station>/{bump,undo,recall,acknowledge},
// GET /kds/<station>/statistics, statistics.json, statistics.csv.
DisplayRoute RouteOf(const QByteArray& method, const QString& path);

// The form of a station's name, which is a part of its pages' addresses.
bool IsStationName(const QString& name);
