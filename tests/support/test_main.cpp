// Entry point of every test program: the app's Qt application (offscreen unless the environment chose
// a platform) and a private data folder, so no test can touch the user's own settings or logs.
#include "main/guarded_application.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dataHome;
    qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());

    // The real application class, so exceptions from event handlers take the path they take in the app.
    orvane::GuardedApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
