/*
 * Maps a display request's method and path to a DisplayRoute. It splits the path on slashes and
 * matches the parts against fixed tables of assets, statistics pages and board actions.
 */
#include "display/DisplayRoute.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

using Kind = DisplayRoute::Kind;
using Action = KitchenBoard::Action;

const std::pair<QStringView, Action> kActions[] = {
    {u"bump", Action::Bump},
    {u"undo", Action::Undo},
    {u"recall", Action::Recall},
    {u"acknowledge", Action::Acknowledge},
};

const QStringView kAssets[] = {u"display.js", u"display.css", u"statistics.js"};

const std::pair<QStringView, Kind> kStatistics[] = {
    {u"statistics", Kind::StatisticsPage},
    {u"statistics.json", Kind::StatisticsJson},
    {u"statistics.csv", Kind::StatisticsCsv},
};

// A path that matches with the wrong method keeps its route but becomes MethodNotAllowed, so the
// server answers 405 rather than 404.
DisplayRoute only(const QByteArray& method, const QByteArray& allowed, DisplayRoute route) {
    if (method != allowed)
        route.kind = Kind::MethodNotAllowed;
    return route;
}

} // namespace

bool IsStationName(const QString& name) {
    static const QRegularExpression form(u"^[a-z0-9-]{1,32}$"_s);
    return form.match(name).hasMatch();
}

DisplayRoute RouteOf(const QByteArray& method, const QString& path) {
    // The leading slash yields an empty first part: "/kds/bar/bump" becomes "", "kds", "bar",
    // "bump", which is four parts.
    const QStringList parts = path.split(u'/');
    if (parts.size() == 3 && parts[1] == u"kds-static") {
        for (const QStringView asset : kAssets)
            if (parts[2] == asset)
                return only(method, "GET", {Kind::Asset, {}, parts[2], {}});
        // A file under kds-static that is not in kAssets is NotFound.
        return {};
    }
    // A trailing slash, as in "/kds/bar/", leaves an empty fourth part that matches nothing and
    // ends as NotFound.
    if (parts.size() < 3 || parts.size() > 4 || parts[1] != u"kds" || !IsStationName(parts[2]))
        return {};
    if (parts.size() == 3)
        return only(method, "GET", {Kind::Page, parts[2], {}, {}});
    if (parts[3] == u"events")
        return only(method, "GET", {Kind::Events, parts[2], {}, {}});
    for (const auto& [name, kind] : kStatistics)
        if (parts[3] == name)
            return only(method, "GET", {kind, parts[2], {}, {}});
    for (const auto& [name, action] : kActions)
        if (parts[3] == name)
            return only(method, "POST", {Kind::Act, parts[2], {}, action});
    return {};
}
