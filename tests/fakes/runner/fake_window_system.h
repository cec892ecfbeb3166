#pragma once

#include "window_system.h"

namespace orvane::test {

// A desktop whose front window and stacking order a test sets directly.
class FakeWindowSystem final : public WindowSystem
{
public:
    std::optional<WindowInfo> activeWindow() const override { return active; }
    QList<WindowInfo> normalWindowsTopDown() const override { return stacking; }

    std::optional<WindowInfo> active;
    QList<WindowInfo> stacking;
};

} // namespace orvane::test
