#pragma once

#include "core/providers/provider_container.h"
#include "ui/navigation/limited_list_page.h"

#include <memory>

namespace orvane {

class AppButton;
class AppTextField;
class DictionaryNotifier;
struct DictionaryState;

// The user's custom vocabulary: the count against the limit, a field that adds a term on Return or
// "Add", and a card per term whose close icon removes it at once. It redraws from the dictionary state
// and changes the list only through the notifier.
class CustomDictionaryScreen final : public LimitedListPage
{
    Q_OBJECT

public:
    explicit CustomDictionaryScreen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void showState(const DictionaryState &state);
    void addTypedTerm();

    std::shared_ptr<DictionaryNotifier> dictionary_;
    AppTextField *field_;
    AppButton *add_;
};

} // namespace orvane
