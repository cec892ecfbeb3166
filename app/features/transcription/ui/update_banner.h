#pragma once

#include "services/update/update_state.h"

#include <QWidget>

class QProgressBar;

namespace orvane {

class AppButton;
class TextLabel;

// The offer of a newer release at the top of the main window: its version with "Later" and "Update", the
// download's progress while it runs, and why the last download failed. Takes no space when there is
// nothing to offer or the user chose "Later".
class UpdateBanner final : public QWidget
{
    Q_OBJECT

public:
    // Progress bar steps: a fraction is shown in thousandths.
    static constexpr int kProgressSteps = 1000;

    explicit UpdateBanner(QWidget *parent = nullptr);

    void setState(const UpdateState &state);

signals:
    void laterRequested();
    void updateRequested();

private:
    TextLabel *line_;
    AppButton *later_;
    AppButton *update_;
    QProgressBar *progress_;
    TextLabel *error_;
};

} // namespace orvane
