#pragma once

#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace orvane {

class AppTextField;
class ProviderContainer;
class TerminalClassesNotifier;
class TextLabel;

// The settings section where the user lists the window classes of terminals Orvane does not recognise by
// itself, so that dictation pastes into them with the terminals' chord. One row per class with a button
// that takes it off; a field and "Add" put a new one on. Refusals and a failed save show under the field.
class TerminalListSection final : public QWidget
{
    Q_OBJECT

public:
    explicit TerminalListSection(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void addTypedClass();
    void showClasses();
    void showMessage(const QString &message);

    std::shared_ptr<TerminalClassesNotifier> notifier_;
    AppTextField *field_ = nullptr;
    TextLabel *message_ = nullptr;
    QVBoxLayout *rows_ = nullptr;
};

} // namespace orvane
