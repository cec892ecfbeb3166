#pragma once

#include "core/storage/preference_store.h"
#include "core/storage/undecodable_data_error.h"
#include "core/storage/unreadable_text_keeper.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace orvane {

// One list of records kept as one JSON text under one preference key: what the stores' repositories
// share. A stored text that does not decode reads as nothing, after it has been moved aside under a key
// of its own, so the next save can write the key afresh without destroying what the user had.
// The list last read or written is kept with its text: a read that finds the same text again returns it
// without decoding (a history of 500 records takes milliseconds to decode, and every add reads first).
template<typename T>
class StoredList
{
public:
    using Encode = std::function<QString(const QList<T> &)>;
    // Throws UndecodableDataError when the text is not a list of T.
    using Decode = std::function<QList<T>(const QString &)>;

    StoredList(QString key, std::shared_ptr<PreferenceStore> store, UnreadableTextKeeper keeper,
               Encode encode, Decode decode)
        : key_(std::move(key))
        , store_(std::move(store))
        , keeper_(std::move(keeper))
        , encode_(std::move(encode))
        , decode_(std::move(decode))
    {
    }

    // Absent when the key is absent, holds an empty text, or held a text that does not decode.
    std::optional<QList<T>> load() const
    {
        const std::optional<QString> text = store_->getText(key_);
        if (!text || text->isEmpty()) {
            lastKnown_.reset();
            return std::nullopt;
        }
        if (lastKnown_ && lastKnown_->text == *text)
            return lastKnown_->items;
        try {
            lastKnown_ = Known{*text, decode_(*text)};
            return lastKnown_->items;
        } catch (const UndecodableDataError &error) {
            lastKnown_.reset();
            keeper_.moveAside(key_, *text, QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    }

    void save(const QList<T> &items) const
    {
        QString text = encode_(items);
        store_->setText(key_, text);
        lastKnown_ = Known{std::move(text), items};
    }

    const QString &key() const { return key_; }
    PreferenceStore &store() const { return *store_; }
    const UnreadableTextKeeper &keeper() const { return keeper_; }

private:
    struct Known
    {
        QString text;
        QList<T> items;
    };

    QString key_;
    std::shared_ptr<PreferenceStore> store_;
    UnreadableTextKeeper keeper_;
    Encode encode_;
    Decode decode_;
    mutable std::optional<Known> lastKnown_;
};

} // namespace orvane
