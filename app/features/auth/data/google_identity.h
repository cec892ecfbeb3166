#pragma once

#include <QCoroTask>
#include <QString>

namespace orvane {

// The platform's Google sign-in: yields the ID token of the account the user chose.
class GoogleIdentity
{
public:
    virtual ~GoogleIdentity() = default;

    // False when no Google client is configured; the sign-in is then not offered.
    virtual bool isConfigured() const = 0;
    // Throws std::exception when the user does not finish, cancels, or the exchange fails; may yield an
    // empty text when Google's answer held no ID token.
    virtual QCoro::Task<QString> signIn() = 0;
    // Ends a running sign-in at once, which then throws.
    virtual void cancel() = 0;
};

} // namespace orvane
