/*
 * Tests how the local IP address is chosen from a list of interfaces and the text of the Linux
 * route table. Route builds one table line and Default a default route; the TLocalInterface
 * constants give a name, an up flag, a loopback flag and addresses. The choice is the interface on
 * the lowest-metric default route that is marked up and whose interface is up. Failing that, it is
 * the first interface that is up, not loopback and has an address, and otherwise 127.0.0.1.
 */
#include "core/LocalAddress.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Column titles, not a route.
const QString kHeader =
    u"Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"_s;

// One line of /proc/net/route.
QString Route(const char* iface, const char* destination, const char* flags, int metric,
              const char* mask) {
    // The gateway column is fixed and the counters are zero. arg is chained because its
    // several-argument overload takes only strings, and the metric is an int.
    return QStringLiteral("%1\t%2\t0101A8C0\t%3\t0\t0\t%4\t%5\t0\t0\t0\n")
        .arg(QLatin1String(iface), QLatin1String(destination), QLatin1String(flags))
        .arg(metric)
        .arg(QLatin1String(mask));
}

QString Default(const char* iface, int metric = 100) {
    // Zero destination and mask make it a default route; flags 0003 mark it up and via a gateway.
    return Route(iface, "00000000", "0003", metric, "00000000");
}

const TLocalInterface kLo{u"lo"_s, true, true, {u"127.0.0.1"_s}};
const TLocalInterface kDocker{u"docker0"_s, true, false, {u"198.51.100.1"_s}};
const TLocalInterface kEth{u"eth0"_s, true, false, {u"192.0.2.23"_s}};
const TLocalInterface kWlan{u"wlan0"_s, true, false, {u"203.0.113.5"_s}};
const TLocalInterface kDownEth{u"eth1"_s, false, false, {u"192.0.2.72"_s}};
const TLocalInterface kNoAddress{u"eth2"_s, true, false, {}};

} // namespace

// No case looks at the host name: on Debian it resolves to 127.0.1.1.
TEST(LocalAddress, TheDefaultRouteChoosesTheInterfaceElseTheFirstOneUp) {
    const struct {
        const char* label;
        QList<TLocalInterface> interfaces;
        QString routes;
        QString address;
    } cases[] = {
        {"stock machine",
         {kLo, kEth},
         kHeader + Default("eth0") + Route("eth0", "0001A8C0", "0001", 100, "00FFFFFF"),
         u"192.0.2.23"_s},
        {"a bridge listed before the routed interface",
         {kLo, kDocker, kWlan},
         kHeader + Route("docker0", "000011AC", "0001", 0, "0000FFFF") + Default("wlan0"),
         u"203.0.113.5"_s},
        {"the lowest metric wins",
         {kLo, kWlan, kEth},
         kHeader + Default("wlan0", 600) + Default("eth0", 100),
         u"192.0.2.23"_s},
        {"a default route that is not up",
         {kLo, kDocker, kEth},
         kHeader + Route("eth0", "00000000", "0002", 100, "00000000"),
         u"198.51.100.1"_s},
        {"no route table", {kLo, kDownEth, kNoAddress, kEth}, QString(), u"192.0.2.23"_s},
        {"routed interface down",
         {kLo, kDownEth, kWlan},
         kHeader + Default("eth1"),
         u"203.0.113.5"_s},
        {"only loopback", {kLo}, kHeader, u"127.0.0.1"_s},
        {"nothing at all", {}, u"garbage"_s, u"127.0.0.1"_s},
    };
    // The label goes into the failure message so a failing case is named.
    for (const auto& c : cases)
        EXPECT_EQ(ChooseLocalAddress(c.interfaces, c.routes), c.address) << c.label;
}

TEST(LocalAddress, TheSearchPrefixFromTheEnvironmentWins) {
    // Both spellings of the prefix give it with a trailing dot when false is passed, and the full
    // address when true is passed.
    for (const QString& prefix : {u"127.0.0."_s, u"127.0.0"_s}) {
        ScopedEnv lan("TAVERNICA_LAN_PREFIX", prefix);
        EXPECT_EQ(GetLocalIP(false), u"127.0.0."_s);
        EXPECT_EQ(GetLocalIP(true), u"127.0.0.1"_s);
    }
}
