/*
 * Shows the lines that bind the dictation hotkeys in the compositor, offers them for copying and
 * tells for each mode whether its binding is in force. Two inputs meet here: hotkey changes reach
 * `showBindings`, which rebuilds `lines_`, and showing the widget starts `readConfig`, which
 * fetches the loaded configuration. Both end in `showCheck`, which compares the two from the
 * stored members, so they may arrive in either order.
 */
#include "features/hotkeys/ui/compositor_bindings_section.h"

#include "core/platform/compositor_config.h"
#include "core/platform/platform_components_provider.h"
#include "core/providers/core_providers.h"
#include "core/utils/detach.h"
#include "services/clipboard/clipboard_service_provider.h"
#include "services/hotkey/hotkey_providers.h"
#include "ui/controls/app_button.h"
#include "ui/controls/code_block.h"
#include "ui/controls/text_label.h"
#include "ui/l10n/app_localizations.h"
#include "ui/l10n/dictation_mode_title.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>

namespace orvane {

namespace {

using namespace std::chrono_literals;

// Long enough to read "Copied" after the click, short enough that the next click finds "Copy" again.
constexpr auto kCopiedShownFor = 2s;
constexpr int kStatusIconSize = 16;

} // namespace

CompositorBindingsSection::CompositorBindingsSection(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , hotkeys_(container.read(hotkeyProvider))
    , clipboard_(container.read(clipboardServiceProvider))
    , logger_(container.read(loggerProvider))
    , config_(container.read(platformComponentsProvider).wayland.config)
    , bindings_(container.read(platformComponentsProvider).wayland.desktop,
                DictationCommands::forThisProcess())
    , block_(new CodeBlock)
    , copy_(new AppButton({.label = appText(AppText::copyBindings),
                           .icon = AppIcon::copy,
                           .variant = AppButtonVariant::secondary,
                           .size = AppButtonSize::small}))
    , checkNote_(
          new TextLabel(QString(), TextStyle::bodySmall, AppTheme::onSurface, AppTheme::secondaryTextOpacity))
{
    auto *instructions = new TextLabel(appText(bindings_.instructions()), TextStyle::bodySmall,
                                       AppTheme::onSurface, AppTheme::secondaryTextOpacity);
    instructions->setWordWrap(true);
    block_->setAccessibleName(appText(AppText::compositorBindings));
    checkNote_->setWordWrap(true);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(12);
    actions->addWidget(checkNote_, 1);
    actions->addWidget(copy_, 0, Qt::AlignRight | Qt::AlignTop);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(instructions);
    column->addWidget(block_);
    column->addLayout(actions);
    // Adds a row for every mode, with or without a hotkey; `showCheck` decides which are visible.
    for (const DictationMode mode : kAllDictationModes)
        column->addWidget(buildModeRow(mode));

    copiedShown_.setSingleShot(true);
    copiedShown_.setInterval(kCopiedShownFor);
    connect(&copiedShown_, &QTimer::timeout, this, [this] {
        copy_->setLabel(appText(AppText::copyBindings));
        copy_->setIcon(AppIcon::copy);
    });
    connect(copy_, &QPushButton::clicked, this, &CompositorBindingsSection::copyLines);
    hotkeys_->onStateChanged(this, [this](const HotkeyState &previous, const HotkeyState &next) {
        // Other changes of the hotkey state do not affect the lines, so they cause no rebuild.
        if (previous.combos != next.combos)
            showBindings(next);
    });
    // Comes after the rows are built, because `showCheck` goes through `rows_` to set their texts.
    showBindings(hotkeys_->state());
}

QWidget *CompositorBindingsSection::buildModeRow(DictationMode mode)
{
    // Creates the mode's entry, which keeps the pointers `showCheck` updates later. The row widget
    // itself is parented when the caller adds it to the column.
    ModeRow &parts = rows_[mode];
    parts.row = new QWidget;
    parts.icon = new IconLabel(AppIcon::infoOutline, kStatusIconSize, AppTheme::idle);
    parts.status = new TextLabel(QString(), TextStyle::bodySmall);
    parts.status->setWordWrap(true);
    auto *layout = new QHBoxLayout(parts.row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(parts.icon, 0, Qt::AlignTop);
    layout->addWidget(new TextLabel(appText(dictationModeTitle(mode)), TextStyle::bodyMedium), 0,
                      Qt::AlignTop);
    layout->addWidget(parts.status, 1);
    return parts.row;
}

void CompositorBindingsSection::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Read again on every show event, so a configuration changed while the section was hidden is
    // picked up.
    if (canCheck())
        detach(readConfig(), logger_, QStringLiteral("read the compositor's configuration"));
}

bool CompositorBindingsSection::canCheck() const
{
    // Needs both a source for the configuration, which may be null, and a desktop whose syntax is
    // understood. `readConfig` uses `config_` unchecked and relies on this test in `showEvent`.
    return config_ && bindings_.readsConfig();
}

QCoro::Task<> CompositorBindingsSection::readConfig()
{
    // The widget may be destroyed while the read is awaited. The pointer lives in the coroutine,
    // so it can be tested afterwards without touching the widget.
    const QPointer<CompositorBindingsSection> self(this);
    // Numbers the reads so that the latest wins: if a second show makes `reads_` 2 while read 1 is
    // waiting, the answer to read 1 is dropped, whichever comes back first.
    const int read = ++reads_;
    configRead_ = ConfigRead::reading;
    showCheck();
    const std::optional<QString> config = co_await config_->loadedConfig();
    // `self` is tested first, since `reads_` is a member and cannot be read once the widget is
    // gone.
    if (!self || read != reads_)
        co_return;
    // No value means the compositor gave no answer. An empty text is an answer too: it counts as
    // read, and bindings are then reported as not found.
    configRead_ = config ? ConfigRead::read : ConfigRead::unanswered;
    loadedConfig_ = config.value_or(QString());
    showCheck();
}

void CompositorBindingsSection::showBindings(const HotkeyState &state)
{
    for (const DictationMode mode : kAllDictationModes) {
        const auto combo = state.comboFor(mode);
        // Stays empty both for a mode without a hotkey and for a key the desktop cannot name;
        // `showCheck` tells the two apart by asking for the combo again.
        lines_[mode] = combo ? bindings_.lines(mode, *combo) : std::nullopt;
    }
    const QStringList all = allLines();
    // With no lines at all, the block and its copy button are hidden together, so an empty text
    // cannot be copied from here.
    block_->setLines(all);
    block_->setVisible(!all.isEmpty());
    copy_->setVisible(!all.isEmpty());
    showCheck();
}

void CompositorBindingsSection::showCheck()
{
    const bool read = configRead_ == ConfigRead::read;
    // The note speaks for the whole check and disappears once the configuration has been read;
    // results for single modes go into the rows.
    std::optional<AppText> note;
    if (!canCheck())
        note = AppText::bindingsNotCheckable;
    else if (configRead_ == ConfigRead::unanswered)
        note = AppText::bindingsCheckUnanswered;
    else if (!read)
        note = AppText::bindingsChecking;
    checkNote_->setText(note ? appText(*note) : QString());
    checkNote_->setVisible(note.has_value());

    for (const auto &[mode, parts] : rows_) {
        const bool hasHotkey = hotkeys_->state().comboFor(mode).has_value();
        const std::optional<QStringList> &lines = lines_[mode];
        struct Status
        {
            AppIcon icon;
            QRgb colour;
            AppText text;
        };
        // The first two cases need no configuration, so they show even where nothing can be
        // checked. A mode that has lines gets no status until a read succeeds, and its row stays
        // hidden: on Hyprland, for instance, a mode with a usable hotkey shows no row.
        std::optional<Status> status;
        if (!hasHotkey)
            status = Status{AppIcon::infoOutline, AppTheme::idle, AppText::notSet};
        else if (!lines)
            status = Status{AppIcon::errorOutline, AppTheme::error, AppText::bindingKeyUnnamed};
        else if (read && bindings_.holds(loadedConfig_, *lines))
            status = Status{AppIcon::checkCircle, AppTheme::success, AppText::bindingInForce};
        else if (read)
            status = Status{AppIcon::infoOutline, AppTheme::processing, AppText::bindingNotFoundInSway};
        parts.row->setVisible(status.has_value());
        if (!status)
            continue;
        parts.icon->setIcon(status->icon);
        parts.icon->setColour(status->colour);
        parts.status->setText(appText(status->text));
        parts.status->setColour(status->colour);
    }
}

QStringList CompositorBindingsSection::allLines() const
{
    QStringList all;
    // Modes without lines are left out, so the block and the copied text hold just what can be
    // bound.
    for (const auto &[mode, lines] : lines_) {
        if (lines)
            all << *lines;
    }
    return all;
}

void CompositorBindingsSection::copyLines()
{
    // The final line break ends the last binding, so text that follows the pasted lines starts on
    // a line of its own.
    detach(clipboard_->copyToClipboard(allLines().join(QLatin1Char('\n')) + QLatin1Char('\n')), logger_,
           QStringLiteral("copy the key bindings"));
    copy_->setLabel(appText(AppText::bindingsCopied));
    copy_->setIcon(AppIcon::check);
    // Starting a running timer begins its interval anew: clicks at 0 and 1.5 seconds bring "Copy"
    // back at 3.5, not at 2.
    copiedShown_.start();
}

} // namespace orvane
