#pragma once

#include "ui/controls/spinner.h"

namespace orvane {

// The spinner of a page or panel that is loading: 24 across, in the accent colour.
class AppLoadingIndicator final : public Spinner
{
    Q_OBJECT

public:
    explicit AppLoadingIndicator(QWidget *parent = nullptr);
};

} // namespace orvane
