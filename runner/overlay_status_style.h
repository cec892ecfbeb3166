#pragma once

#include <QColor>
#include <QString>

namespace orvane {

// How the overlay draws one status line. A status with an application name ("● AI Enhanced  (Kate)")
// splits at the marker "  (": the mode in recording red, the name from the marker on in grey. Any
// other status is one colour, chosen by what it says.
struct OverlayStatusStyle
{
    // The colours of the overlay's status line.
    static inline const QColor kRecordingRed = QColor::fromRgbF(0.94f, 0.33f, 0.31f);
    static inline const QColor kGreen = QColor(48, 209, 88);
    static inline const QColor kOrange = QColor(255, 159, 10);
    static inline const QColor kWhite = QColor(Qt::white);
    static inline const QColor kNameGrey = QColor::fromRgbF(0.6f, 0.6f, 0.6f);

    QString head{};
    QColor headColour{};
    // From the marker on; empty when the status has no marker.
    QString tail{};

    static OverlayStatusStyle forStatus(const QString &status);
};

} // namespace orvane
