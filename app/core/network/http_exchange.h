#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>

#include <optional>

namespace orvane {

// One request of the shared HTTP client, always with a full URL.
struct HttpRequest
{
    QByteArray method{"GET"};
    QUrl url{};
    QList<QPair<QByteArray, QByteArray>> headers{};
    std::optional<QByteArray> body{};
    QByteArray contentType{"application/json"};
    // Set on a request an interceptor sends again: its failure goes straight back to that interceptor.
    bool isRetry = false;

    // Replaces any value already set under `name` (compared without regard to case).
    void setHeader(const QByteArray &name, const QByteArray &value);
    std::optional<QByteArray> header(const QByteArray &name) const;
};

struct HttpResponse
{
    int status = 0;
    QByteArray body{};
};

} // namespace orvane
