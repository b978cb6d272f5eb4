#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

// One table drawn on a room: its name ties it to the server's table of that name; the
// position and size are percent of the room area.
struct TMapTable {
    QString Name;
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const TMapTable&) const = default;
};

struct TMapRoom {
    QString Name;
    std::vector<TMapTable> Desks;
    bool operator==(const TMapRoom&) const = default;
};

// The restaurant's map text as rooms; nullopt when it is not a readable array of rooms.
// The server may send the text quoted and with escaped quotes.
std::optional<std::vector<TMapRoom>> ParseMapText(const QString& aText);

// Where room tab aIndex of aCount sits on a row aRowWidth wide.
QRect MapTabRect(int aIndex, int aCount, int aRowWidth);
// Where a table lands in a room area of aArea.
QRect MapTableRect(const TMapTable& aTable, const QSize& aArea);
