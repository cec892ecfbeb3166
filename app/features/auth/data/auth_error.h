#pragma once

#include "core/errors/app_error.h"

namespace orvane {

// A failure of sign-in, refresh or account deletion; `userMessage` is fit for the sign-in screen.
class AuthError final : public AppError
{
public:
    using AppError::AppError;

    // The text every sign-in failure but a cancelled one shows.
    static QString signInFailedText() { return QStringLiteral("Sign-in failed. Please try again."); }

protected:
    QString className() const override { return QStringLiteral("AuthError"); }
};

} // namespace orvane
