// Draws every shared control in its states on one page and keeps the picture, so a person can look at the
// look as a whole: clipped labels, wrong colours and missing icons show here first.
#include "support/event_loop.h"
#include "ui/controls/app_button.h"
#include "ui/controls/app_card.h"
#include "ui/controls/app_empty_state.h"
#include "ui/controls/app_error_widget.h"
#include "ui/controls/app_loading_indicator.h"
#include "ui/controls/app_snackbar.h"
#include "ui/controls/app_text_field.h"
#include "ui/controls/app_toggle.h"
#include "ui/controls/status_badge.h"
#include "ui/controls/text_label.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/app_theme.h"

#include "support/recording_logger.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTest>

#include <gtest/gtest.h>

namespace orvane {
namespace {

QWidget *row(std::initializer_list<QWidget *> widgets)
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget *widget : widgets)
        layout->addWidget(widget);
    layout->addStretch(1);
    return box;
}

QWidget *buttons(AppButtonSize size)
{
    auto *loading = new AppButton({.label = "Saving", .size = size});
    loading->setLoading(true);
    auto *disabled = new AppButton({.label = "Add Snippet", .icon = AppIcon::add, .size = size});
    disabled->setEnabled(false);
    return row({new AppButton({.label = "Get Started", .size = size}),
                new AppButton({.label = "Show Changes",
                               .icon = AppIcon::compareArrows,
                               .variant = AppButtonVariant::secondary,
                               .size = size}),
                new AppButton({.label = "Skip", .variant = AppButtonVariant::text, .size = size}),
                new AppButton({.icon = AppIcon::settings,
                               .variant = AppButtonVariant::icon,
                               .size = size,
                               .accessibleName = "Settings"}),
                loading, disabled});
}

QWidget *badges()
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    for (AppStatus status : kAllAppStatuses) {
        auto *badge = new StatusBadge;
        badge->setStatus(status);
        layout->addWidget(badge);
    }
    layout->addStretch(1);
    return box;
}

TEST(ControlsGallery, DrawsEveryControlOnTheDarkTheme)
{
    ASSERT_TRUE(AppIcons::available())
        << "the Material Icons font is missing (fonts-material-design-icons-iconfont)";
    test::RecordingLogger logger;
    AppTheme::apply(*qApp, logger);

    QWidget page;
    page.setAutoFillBackground(true);
    page.resize(900, 980);
    auto *grid = new QGridLayout(&page);
    int line = 0;
    grid->addWidget(new TextLabel("Orvane", TextStyle::headlineLarge), line++, 0, 1, 2);
    grid->addWidget(buttons(AppButtonSize::medium), line++, 0, 1, 2);
    grid->addWidget(buttons(AppButtonSize::small), line++, 0, 1, 2);
    grid->addWidget(badges(), line++, 0, 1, 2);

    auto *toggles = new QWidget;
    auto *toggleColumn = new QVBoxLayout(toggles);
    auto *on = new AppToggle("Remove fillers", "Remove um, uh, like, you know");
    on->setValue(true);
    auto *off = new AppToggle("Restructure sentences", "Reorder and rephrase for clarity");
    auto *fixed = new AppToggle("Punctuation & capitalization", "Add periods, commas, and caps");
    fixed->setValue(true);
    fixed->setToggleEnabled(false);
    toggleColumn->addWidget(on);
    toggleColumn->addWidget(off);
    toggleColumn->addWidget(fixed);
    grid->addWidget(new AppCard(toggles), line, 0);

    auto *fields = new QWidget;
    auto *fieldColumn = new QVBoxLayout(fields);
    fieldColumn->addWidget(
        new AppTextField({.hint = "Search transcriptions...", .leadingIcon = AppIcon::search}));
    auto *filled = new AppTextField({.hint = "e.g. Use UK English spelling", .maxLines = 3});
    filled->setText("Use UK English spelling and keep product names as written.");
    fieldColumn->addWidget(filled);
    auto *outlined
        = new AppCard(new TextLabel("A card outlined in the accent colour", TextStyle::bodyMedium));
    outlined->setBorderColour(QColor::fromRgba(AppTheme::primary));
    outlined->setTappable(true);
    fieldColumn->addWidget(outlined);
    grid->addWidget(new AppCard(fields), line++, 1);

    grid->addWidget(new AppEmptyState({.icon = AppIcon::mic,
                                       .title = "No transcriptions yet",
                                       .message = "Press the hotkey and start speaking",
                                       .actionLabel = "New Note",
                                       .action = [] {}}),
                    line, 0);
    grid->addWidget(new AppErrorWidget("Transcription failed. Please try again."), line++, 1);
    grid->addWidget(new AppLoadingIndicator, line++, 0, Qt::AlignCenter);

    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    AppSnackbar::show(&page,
                      {.message = "Note saved: Meeting_20261215_1030.md",
                       .type = AppSnackbarType::success,
                       .actionLabel = "Show",
                       .onAction = [] {}});
    test::spinFor(std::chrono::milliseconds(50));

    const QDir folder(QStringLiteral(ORVANE_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath("."));
    const QImage picture = page.grab().toImage();
    ASSERT_TRUE(picture.save(folder.filePath("controls-gallery.png")));
    // The page is drawn on the page colour, not Qt's default grey.
    EXPECT_EQ(picture.pixelColor(2, 2).rgb(), QColor::fromRgba(AppTheme::pageBackground).rgb());
}

} // namespace
} // namespace orvane
