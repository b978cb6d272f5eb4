/*
 * Gives the one shared server identity, created empty on first call.
 */
#include "records/ServerIdentity.h"

TServerIdentity& GetServerIdentity() {
    static TServerIdentity identity;
    return identity;
}
