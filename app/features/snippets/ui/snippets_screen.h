#pragma once

#include "core/models/snippet.h"
#include "core/providers/provider_container.h"
#include "ui/navigation/limited_list_page.h"

#include <QCoroTask>

#include <memory>

namespace orvane {

class AppButton;
class AppLogger;
class SnippetsNotifier;
struct SnippetsState;

// The user's snippets: their count against the limit, "Add Snippet", and a card per snippet that opens
// it for editing or, from its close icon, asks to delete it. It redraws from the snippets state and
// changes the list only through the notifier.
class SnippetsScreen final : public LimitedListPage
{
    Q_OBJECT

public:
    explicit SnippetsScreen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void showState(const SnippetsState &state);
    // The add dialog with empty fields, or the edit dialog of `snippet`; it closes only once the
    // notifier took what was typed.
    QCoro::Task<> askToSave(std::optional<Snippet> snippet);
    QCoro::Task<> askToDelete(Snippet snippet);

    std::shared_ptr<SnippetsNotifier> snippets_;
    std::shared_ptr<AppLogger> logger_;
    AppButton *add_;
};

} // namespace orvane
