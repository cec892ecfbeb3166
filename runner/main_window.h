#pragma once

#include "core/platform/window_manager.h"

#include <QMainWindow>

namespace orvane {

// The application's one main window; it hosts the app's root view.
class MainWindow final
    : public QMainWindow
    , public WindowManager
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);

    void setRootView(QWidget *rootView) override;
    void setPreventClose(bool preventClose) override;
    void show() override;
    void focus() override;
    void hide() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool preventClose_ = false;
};

} // namespace orvane
