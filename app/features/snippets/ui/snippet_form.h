#pragma once

#include <QWidget>

namespace orvane {

class AppTextField;

// The fields of the add and edit snippet dialog: the trigger phrase on one line and the content over
// five, each under its label.
class SnippetForm final : public QWidget
{
    Q_OBJECT

public:
    SnippetForm(const QString &trigger, const QString &content, QWidget *parent = nullptr);

    QString trigger() const;
    QString content() const;
    // Says under each field what keeps its text from being stored; true when neither has a problem.
    bool checkFields();

private:
    AppTextField *trigger_;
    AppTextField *content_;
};

} // namespace orvane
