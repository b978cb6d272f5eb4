/*
 * Turns the restaurant's map text into rooms of tables and works out where room tabs and tables
 * are drawn. Parsing is all or nothing: one table without a whole-number position drops the whole
 * map. Table positions are percentages of the room area, rounded up to pixels.
 */
#include "screens/map/MapText.h"

#include "data/JsonValue.h"

#include <cmath>
#include <stdexcept>

namespace {

constexpr int kTabGap = 6;
constexpr int kTabHeight = 54;

// Quotes are removed anywhere in the text, not only at its ends, and the rest is trimmed.
QString Unquoted(QString aText) {
    return aText.remove(u'"').trimmed();
}

// A missing key or a value that is not a whole number, such as 1.5, throws; ParseMapText turns
// that into nullopt.
int Percent(const JsonValue& aTable, QStringView aKey) {
    const JsonValue* value = aTable.find(aKey);
    bool ok = false;
    const int result = value ? Unquoted(value->text()).toInt(&ok) : 0;
    if (!ok)
        throw std::runtime_error("map table without a whole-number position");
    return result;
}

// Rounds up: 15 percent of 801 is 120.15 and gives 121, while 15 percent of 800 gives exactly 120.
int CeilPart(int aWhole, int aPercent) {
    return static_cast<int>(std::ceil(aWhole * aPercent / 100.0));
}

} // namespace

std::optional<std::vector<TMapRoom>> ParseMapText(const QString& aText) {
    QString text = aText.trimmed();
    // The outer quotes and every backslash are stripped, so a quoted text with escaped quotes
    // parses as plain JSON.
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    text.remove(u'\\');
    const std::optional<JsonValue> json = JsonValue::parse(text);
    if (!json || !json->isArray())
        return std::nullopt;
    std::vector<TMapRoom> rooms;
    try {
        for (const JsonValue& room : json->elements()) {
            TMapRoom mapRoom;
            // A room or table without a name keeps an empty one, and a room without desks is kept
            // with no tables.
            if (const JsonValue* name = room.find(u"name"))
                mapRoom.Name = name->text();
            if (const JsonValue* desks = room.find(u"desks")) {
                for (const JsonValue& desk : desks->elements()) {
                    TMapTable table;
                    if (const JsonValue* name = desk.find(u"name"))
                        table.Name = Unquoted(name->text());
                    table.Top = Percent(desk, u"top");
                    table.Left = Percent(desk, u"left");
                    table.Width = Percent(desk, u"width");
                    table.Height = Percent(desk, u"height");
                    mapRoom.Desks.push_back(std::move(table));
                }
            }
            rooms.push_back(std::move(mapRoom));
        }
    } catch (const std::exception&) {
        // A half-read map would put tables in the wrong rooms: none is shown.
        return std::nullopt;
    }
    return rooms;
}

QRect MapTabRect(int aIndex, int aCount, int aRowWidth) {
    // One gap is taken off the row, the rest is split evenly and rounded up, and each tab starts
    // one width plus one gap further right. For a row 600 wide with 3 tabs, the width is 198 and
    // tab 1 starts at 204.
    const int width =
        static_cast<int>(std::ceil((aRowWidth - kTabGap) / static_cast<double>(aCount)));
    return QRect(aIndex * (width + kTabGap), 0, width, kTabHeight);
}

QRect MapTableRect(const TMapTable& aTable, const QSize& aArea) {
    return QRect(CeilPart(aArea.width(), aTable.Left), CeilPart(aArea.height(), aTable.Top),
                 CeilPart(aArea.width(), aTable.Width), CeilPart(aArea.height(), aTable.Height));
}
