#pragma once

#include <QList>
#include <QString>

namespace orvane {

// A language the settings window offers for recognition: the code passed to the recognition service and
// the name shown.
struct RecognitionLanguage
{
    QString code{};
    QString name{};
};

// The twenty offered languages, English first, in the order the settings window lists them. A stored code
// outside this list is still used as it is.
const QList<RecognitionLanguage> &recognitionLanguages();

} // namespace orvane
