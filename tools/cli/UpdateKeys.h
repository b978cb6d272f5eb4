#pragma once

#include <QStringList>
#include <QTextStream>

// tavernica-cli keygen [--out PREFIX]: a new Ed25519 key pair for signing update packages,
// PREFIX.key (secret, owner-only) and PREFIX.pub (the public key for the UpdatePublicKey
// setting and /etc/tavernica/update.pub). Existing files are never replaced.
int RunKeygen(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr);

// tavernica-cli sign --key-file SECRET FILE...: FILE.sig beside each file, the detached
// signature the updater and the update service check.
int RunSign(const QStringList& aArguments, QTextStream& aOut, QTextStream& aErr);
