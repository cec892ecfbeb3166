/*
 * Draws the random verifier and state of a sign-in as URL-safe text and derives the challenge from
 * the verifier. The hash covers the verifier's encoded text, not the raw bytes behind it.
 */
#include "services/auth/pkce_secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace orvane {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray randomText(qsizetype bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return raw.toBase64(kBase64Url);
}

} // namespace

PkceSecrets PkceSecrets::generate()
{
    // 32 random bytes give a 43-character verifier, the shortest RFC 7636 allows, with 256 bits.
    QByteArray verifier = randomText(32);
    // Derived before the verifier is moved into the result, which would leave nothing to hash.
    QByteArray challenge = challengeFor(verifier);
    return {.verifier = std::move(verifier), .challenge = std::move(challenge), .state = randomText(16)};
}

QByteArray PkceSecrets::challengeFor(const QByteArray &verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256).toBase64(kBase64Url);
}

} // namespace orvane
