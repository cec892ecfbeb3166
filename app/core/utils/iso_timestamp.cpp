#include "core/utils/iso_timestamp.h"

#include <ctime>

namespace orvane {

QString formatLocalIsoTimestamp(std::chrono::system_clock::time_point time)
{
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<microseconds>(time.time_since_epoch());
    auto seconds = duration_cast<std::chrono::seconds>(sinceEpoch);
    auto micros = (sinceEpoch - seconds).count();
    if (micros < 0) { // times before the epoch: borrow one second so the fraction stays positive
        micros += 1'000'000;
        seconds -= std::chrono::seconds(1);
    }
    const std::time_t whole = seconds.count();
    std::tm local{};
    localtime_r(&whole, &local);

    QString text = QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d.%03d", local.tm_year + 1900,
                                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                     local.tm_sec, static_cast<int>(micros / 1000));
    if (const auto extraMicros = micros % 1000; extraMicros != 0)
        text += QString::asprintf("%03d", static_cast<int>(extraMicros));
    return text;
}

} // namespace orvane
