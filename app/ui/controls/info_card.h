#pragma once

#include <QString>

namespace orvane {

class AppCard;

// A card that explains what a page is for: an info icon beside a wrapped line of text.
AppCard *makeInfoCard(const QString &text);

} // namespace orvane
