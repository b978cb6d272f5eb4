/*
 * Picks the IPv4 address the server search starts from. LocalInterfaces merges getifaddrs entries
 * per interface. DefaultRouteInterface reads the /proc/net/route text. ChooseLocalAddress tries
 * the default-route interface, then any interface that is up and not loopback, then 127.0.0.1.
 * GetLocalIP puts the environment prefix first and can cut the result to its prefix.
 */
#include "core/LocalAddress.h"

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <iterator>
#include <limits>
#include <net/if.h>
#include <netinet/in.h>

namespace {

// Only a route with this bit set in the Flags column counts.
constexpr unsigned kRouteUp = 0x1; // RTF_UP

bool IsLoopbackAddress(const QString& aAddress) {
    // A purely textual test: any address starting with "127." counts as loopback.
    return aAddress.startsWith(u"127.");
}

QString FirstUsableAddress(const TLocalInterface& aInterface) {
    for (const QString& address : aInterface.IPv4)
        if (!IsLoopbackAddress(address))
            return address;
    return {};
}

// The interface of the default route with the lowest metric, or empty text.
QString DefaultRouteInterface(const QString& aRouteTable) {
    QString best;
    unsigned bestMetric = std::numeric_limits<unsigned>::max();
    const QStringList lines = aRouteTable.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line names the columns
        // The columns are tab-separated: name, destination, gateway, flags, refcount, use, metric
        // and mask; shorter lines are skipped.
        const QStringList fields = lines[i].split(QLatin1Char('\t'), Qt::SkipEmptyParts);
        if (fields.size() < 8)
            continue;
        bool ok = false;
        // Destination, flags and mask are hexadecimal, the metric decimal; the first failed parse
        // keeps ok false for the rest of the line.
        const unsigned destination = fields[1].trimmed().toUInt(&ok, 16);
        const unsigned flags = ok ? fields[3].trimmed().toUInt(&ok, 16) : 0;
        const unsigned metric = ok ? fields[6].trimmed().toUInt(&ok, 10) : 0;
        const unsigned mask = ok ? fields[7].trimmed().toUInt(&ok, 16) : 0;
        // Destination 0 with mask 0 is a default route; only a strictly lower metric replaces the
        // best, so metrics 600 then 100 choose the second line and a tie keeps the first.
        if (ok && destination == 0 && mask == 0 && (flags & kRouteUp) && metric < bestMetric) {
            best = fields[0].trimmed();
            bestMetric = metric;
        }
    }
    return best;
}

QString SystemLocalAddress() {
    QFile routes(QStringLiteral("/proc/net/route"));
    // An unreadable route file gives an empty table, so only the fallback passes run.
    const QString table =
        routes.open(QIODevice::ReadOnly) ? QString::fromLatin1(routes.readAll()) : QString();
    return ChooseLocalAddress(LocalInterfaces(), table);
}

} // namespace

QString ChooseLocalAddress(const QList<TLocalInterface>& aInterfaces, const QString& aRouteTable) {
    const QString routed = DefaultRouteInterface(aRouteTable);
    if (!routed.isEmpty()) {
        for (const TLocalInterface& candidate : aInterfaces) {
            // The routed interface must also be up and have an address outside 127., else the
            // general pass decides.
            if (candidate.Name == routed && candidate.Up) {
                const QString address = FirstUsableAddress(candidate);
                if (!address.isEmpty())
                    return address;
            }
        }
    }
    for (const TLocalInterface& candidate : aInterfaces) {
        // The loopback flag is checked only in this pass, not for the routed interface.
        if (!candidate.Up || candidate.Loopback)
            continue;
        const QString address = FirstUsableAddress(candidate);
        if (!address.isEmpty())
            return address;
    }
    return QStringLiteral("127.0.0.1"); // no network: stay on this machine
}

QList<TLocalInterface> LocalInterfaces() {
    QList<TLocalInterface> interfaces;
    ifaddrs* list = nullptr;
    // On failure the list is empty and the choice ends at 127.0.0.1.
    if (::getifaddrs(&list) != 0)
        return interfaces;
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        // getifaddrs gives one entry per address, so entries with the same name merge; Up and
        // Loopback come from the first entry of that name.
        const QString name = QString::fromLocal8Bit(entry->ifa_name);
        auto found =
            std::find_if(interfaces.begin(), interfaces.end(),
                         [&name](const TLocalInterface& known) { return known.Name == name; });
        if (found == interfaces.end()) {
            interfaces.append({name,
                               (entry->ifa_flags & IFF_UP) != 0,
                               (entry->ifa_flags & IFF_LOOPBACK) != 0,
                               {}});
            // The iterator is taken after the append, so a reallocation by QList cannot leave it
            // dangling.
            found = std::prev(interfaces.end());
        }
        // ifa_addr may be null; only IPv4 entries add an address.
        if (entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET) {
            char text[INET_ADDRSTRLEN] = {};
            const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
            if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
                found->IPv4.append(QString::fromLatin1(text));
        }
    }
    ::freeifaddrs(list);
    return interfaces;
}

QString GetLocalIP(bool withLastNumber) {
    QString prefix = qEnvironmentVariable("TAVERNICA_LAN_PREFIX");
    if (!prefix.isEmpty()) {
        // A prefix without its trailing dot gets one, and withLastNumber appends host number 1.
        if (!prefix.endsWith(u'.'))
            prefix += u'.';
        return withLastNumber ? prefix + u'1' : prefix;
    }
    const QString address = SystemLocalAddress();
    if (withLastNumber)
        return address;
    return address.left(address.lastIndexOf(u'.') + 1);
}
