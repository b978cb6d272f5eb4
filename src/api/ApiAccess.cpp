#include "api/ApiAccess.h"

TApiAccess& GetApiAccess() {
    static TApiAccess access;
    return access;
}

TEnvelopeSources& EnvelopeSources() {
    static TEnvelopeSources sources{[] { return QString(); }, [] { return QString(); }};
    return sources;
}
