#pragma once

#include <QByteArray>

namespace orvane {

// The one-time values of one browser sign-in (RFC 7636, RFC 6749): the PKCE verifier and its S256
// challenge, and the `state` that ties the browser's answer to this sign-in. Drawn from the system's
// random source; never logged.
struct PkceSecrets
{
    QByteArray verifier;
    QByteArray challenge;
    QByteArray state;

    static PkceSecrets generate();
    // BASE64URL(SHA-256(verifier)) without padding.
    static QByteArray challengeFor(const QByteArray &verifier);
};

} // namespace orvane
