#pragma once

#include <QString>

// The loopback addresses of the suites and benchmarks. A server's notification port is
// fixed and ctest runs suites side by side, so each suite and benchmark keeps to a block of
// its own; a new one takes a new block here.
//
//   127.0.0.31–39    request-layer suite (tests/api)
//   127.0.0.41–42    sign-in suite's probes; 127.0.25.x its servers
//   127.0.0.141–199  end-to-end widget suite (tests/e2e), one address per test
//   127.0.0.200–219  its back-office tests, except 127.0.0.201 (the run check); 127.0.41.x
//                    and 127.0.60.x its terminals with a server of their own
//   127.0.23.x       server suite (tests/server); 127.0.31.x its limit probes; 127.0.42.x
//                    its crash test
//   127.0.24.x       end-to-end request-layer suite
//   127.0.33.x       command-line tool suite (tests/tools)
//   127.0.50.x       benchmarks (bench/)
//   127.0.61.x       the kitchen and bar displays: the server suite's display tests, the
//                    browser suite (kds_browser) and the display benchmark
//   127.0.62.x       the packaging suite's installed server (tests/packaging)
namespace Loopback {

enum class Block { Server = 23, E2eApi = 24, SignIn = 25, Tools = 33, Bench = 50, Displays = 61 };

inline QString Address(Block aBlock, int aHost) {
    return QStringLiteral("127.0.%1.%2").arg(static_cast<int>(aBlock)).arg(aHost);
}

} // namespace Loopback
