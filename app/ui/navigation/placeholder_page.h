#pragma once

#include "ui/navigation/app_page.h"

namespace orvane {

// Stands in for a page this version does not have yet: its title, one plain line saying so, and the back
// arrow. It offers no control that could look like the page works.
class PlaceholderPage final : public AppPage
{
    Q_OBJECT

public:
    explicit PlaceholderPage(const QString &title, QWidget *parent = nullptr);
};

} // namespace orvane
