/*
 * Sets and finds request headers without regard to the case of their names.
 */
#include "core/network/http_exchange.h"

namespace orvane {

void HttpRequest::setHeader(const QByteArray &name, const QByteArray &value)
{
    // Every match is removed before the append, so a replaced header moves to the end.
    headers.removeIf(
        [&name](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({name, value});
}

std::optional<QByteArray> HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

} // namespace orvane
