#include "core/LocalAddress.h"

#include <QStringList>

#include <arpa/inet.h>
#include <netdb.h>
#include <unistd.h>

namespace {

QString hostAddress() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &found) != 0 || !found)
        return {};
    char text[INET_ADDRSTRLEN] = {};
    const auto* address = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    inet_ntop(AF_INET, &address->sin_addr, text, sizeof text);
    freeaddrinfo(found);
    return QString::fromLatin1(text);
}

} // namespace

QString GetLocalIP(bool withLastNumber) {
    QString prefix = qEnvironmentVariable("TAVERNICA_LAN_PREFIX");
    if (!prefix.isEmpty()) {
        if (!prefix.endsWith(u'.'))
            prefix += u'.';
        return withLastNumber ? prefix + u'1' : prefix;
    }
    QString address = hostAddress();
    if (address.isEmpty())
        address = QStringLiteral("127.0.0.1"); // no IPv4 address: stay on this machine
    if (withLastNumber)
        return address;
    return address.left(address.lastIndexOf(u'.') + 1);
}
