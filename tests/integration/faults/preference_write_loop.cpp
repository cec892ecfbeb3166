// Writes to a preference store in a loop until it is killed. The fault table kills it with SIGKILL in
// the middle of a write, then opens the store in the app and checks that it is intact.
#include "core/logging/stderr_logger.h"
#include "core/storage/preference_store.h"
#include "core/utils/clock.h"
#include "preference_write_payload.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    using namespace orvane;
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fputs("usage: preference_write_loop DATABASE\n", stderr);
        return 2;
    }
    PreferenceStore store(QString::fromLocal8Bit(argv[1]),
                          std::make_shared<StderrLogger>(StderrLogger::Shown::warningsAndErrors),
                          std::make_shared<SystemClock>());
    for (quint64 n = 0;; ++n) {
        store.setText(test::kPreferenceWriterKey, test::preferenceWriterPayload(n));
        if (n == 0) {
            // Tells the test that writes are under way.
            std::fputs("writing\n", stdout);
            std::fflush(stdout);
        }
    }
}
