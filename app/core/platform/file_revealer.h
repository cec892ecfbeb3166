#pragma once

#include <QCoroTask>
#include <QString>

namespace orvane {

// Shows a file to the user in the desktop's file manager, selected in its folder. Never opens or runs the
// file itself. Completes once the file manager was asked (bounded); a failure is logged, not thrown.
class FileRevealer
{
public:
    virtual ~FileRevealer() = default;

    // True when a file manager showed the file or its folder, so a screen can tell the user otherwise.
    virtual QCoro::Task<bool> reveal(QString path) = 0;
};

} // namespace orvane
