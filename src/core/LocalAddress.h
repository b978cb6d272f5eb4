#pragma once

#include <QString>

// The first IPv4 address of this computer's host name, or, without the last
// number, the /24 prefix with its trailing dot that the server search scans.
// TAVERNICA_LAN_PREFIX (for example "127.0.0.") overrides what the host says.
QString GetLocalIP(bool withLastNumber);
