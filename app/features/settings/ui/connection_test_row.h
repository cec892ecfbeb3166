#pragma once

#include "core/network/connection_check.h"

#include <QWidget>

#include <optional>

namespace orvane {

class AppButton;
class TextLabel;

// A settings section's "Test" button with the result beside it, in words.
class ConnectionTestRow final : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionTestRow(QWidget *parent = nullptr);

    // The button spins while a test runs; the result shows once it is over.
    void showResult(bool testing, const std::optional<ConnectionCheck> &result);
    void setTestEnabled(bool enabled);
    // The words for a test's result.
    static QString describe(const ConnectionCheck &result);

signals:
    void testRequested();

private:
    AppButton *button_;
    TextLabel *result_;
};

} // namespace orvane
