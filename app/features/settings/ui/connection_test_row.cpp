/*
 * Shows a test button with a line of text for its outcome, and runs no test itself. A click is
 * passed on as testRequested; the owner does the work and reports its progress and result through
 * showResult. The row keeps no result of its own beyond what the label displays.
 */
#include "features/settings/ui/connection_test_row.h"

#include "ui/controls/app_button.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"

#include <QHBoxLayout>

namespace orvane {

ConnectionTestRow::ConnectionTestRow(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    button_ = new AppButton({.label = AppLocalizations::of().text(AppText::testConnection),
                             .variant = AppButtonVariant::secondary,
                             .size = AppButtonSize::small});
    // As wide as its label, whether or not a result stands beside it.
    button_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    layout->addWidget(button_, 0, Qt::AlignTop);
    result_ = new TextLabel(QString(), TextStyle::bodySmall);
    result_->setWordWrap(true);
    // There is nothing to show until showResult brings a result.
    result_->hide();
    layout->addWidget(result_, 1);
    connect(button_, &QPushButton::clicked, this, &ConnectionTestRow::testRequested);
}

void ConnectionTestRow::showResult(bool testing, const std::optional<ConnectionCheck> &result)
{
    button_->setLoading(testing);
    // A running test hides an earlier result, even if the caller still passes it. With no test
    // running and no result, the label stays hidden as well.
    const bool shown = !testing && result.has_value();
    result_->setVisible(shown);
    if (!shown)
        return;
    result_->setText(describe(*result));
    // Outcomes other than ok are all coloured as errors; the words alone tell them apart.
    result_->setColour(result->outcome == ConnectionCheck::Outcome::ok ? AppTheme::success : AppTheme::error);
}

void ConnectionTestRow::setTestEnabled(bool enabled)
{
    button_->setEnabled(enabled);
}

QString ConnectionTestRow::describe(const ConnectionCheck &result)
{
    const AppLocalizations &texts = AppLocalizations::of();
    switch (result.outcome) {
    case ConnectionCheck::Outcome::ok: return texts.text(AppText::checkOk);
    case ConnectionCheck::Outcome::unreachable: return texts.text(AppText::checkUnreachable);
    case ConnectionCheck::Outcome::timedOut: return texts.text(AppText::checkTimedOut);
    case ConnectionCheck::Outcome::keyRefused: return texts.text(AppText::checkKeyRefused);
    case ConnectionCheck::Outcome::notFound: return texts.text(AppText::checkNotFound);
    // Leaves the switch for the general failure text below, which also serves any value without a
    // case. Having no default lets the compiler warn when a new outcome is not handled.
    case ConnectionCheck::Outcome::failed: break;
    }
    return texts.text(AppText::checkFailed);
}

} // namespace orvane
