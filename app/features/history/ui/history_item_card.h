#pragma once

#include "features/history/data/transcription_record.h"

#include <QDateTime>
#include <QWidget>

class QVBoxLayout;

namespace orvane {

class AppCard;
class ClampedLabel;
class TextLabel;

// One dictation in the history list: its preview (four lines, or all of it when expanded), mode, word
// count, age and the application it went to, and a delete icon. Expanded, it is outlined in the accent
// colour and shows the whole final text, selectable, and for a cleaned-up dictation its changes. The
// expanded part is built the first time it is needed, so a long list costs only its collapsed cards.
class HistoryItemCard final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kCollapsedPreviewLines = 4;

    HistoryItemCard(const TranscriptionRecord &record, const QDateTime &now, QWidget *parent = nullptr);

    const TranscriptionRecord &record() const { return record_; }
    bool isExpanded() const { return expanded_; }
    void setExpanded(bool expanded);
    // Shows the age again as of `now`.
    void refreshTime(const QDateTime &now);

    // What the mode badge reads for a stored mode tag.
    static QString modeLabel(const QString &mode);

signals:
    void tapped(const QString &id);
    void deleteRequested(const QString &id);

private:
    QWidget *buildDetails() const;

    const TranscriptionRecord record_;
    bool expanded_ = false;
    AppCard *card_;
    ClampedLabel *preview_;
    QVBoxLayout *column_ = nullptr;
    TextLabel *time_;
    QWidget *details_ = nullptr;
};

} // namespace orvane
