#pragma once

#include <QList>
#include <QString>

// This computer's IPv4 address on its local network, or, without the last number, the /24
// prefix with its trailing dot that the server search scans. TAVERNICA_LAN_PREFIX (for
// example "127.0.0.") overrides what the system says.
QString GetLocalIP(bool withLastNumber);

// One network interface as the address choice sees it.
struct TLocalInterface {
    QString Name;
    bool Up = false;
    bool Loopback = false;
    QList<QString> IPv4; // dotted addresses, in the system's order
};

// The address of the interface that carries the default route (the text of
// /proc/net/route; the lowest metric wins), else the first address of the first interface
// that is up and not loopback, else 127.0.0.1. A host name is not asked: Debian maps it to
// 127.0.1.1, and the search would then scan loopback instead of the restaurant's network.
QString ChooseLocalAddress(const QList<TLocalInterface>& aInterfaces, const QString& aRouteTable);

// The interfaces of this computer (read from the system, nothing is sent).
QList<TLocalInterface> LocalInterfaces();
