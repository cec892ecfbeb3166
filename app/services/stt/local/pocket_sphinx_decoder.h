#pragma once

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct ps_decoder_s;
struct cmd_ln_s;

namespace orvane {

// One pocketsphinx decoder over the English model, owned for its whole life by the thread that feeds it
// (it is not thread-safe). Loading reads some tens of megabytes, so it is done once and kept.
class PocketSphinxDecoder final
{
public:
    // The model's three parts inside `modelDir` (the pocketsphinx-en-us layout): the acoustic model
    // folder, the language model and the pronouncing dictionary.
    struct ModelFiles
    {
        QString acousticModel;
        QString languageModel;
        QString dictionary;

        static ModelFiles in(const QString &modelDir);
        // The first part that is missing, or empty when all are there.
        QString missing() const;
    };

    // Throws std::runtime_error naming the missing file or the part that failed to load.
    explicit PocketSphinxDecoder(const ModelFiles &files);
    ~PocketSphinxDecoder();
    PocketSphinxDecoder(const PocketSphinxDecoder &) = delete;
    PocketSphinxDecoder &operator=(const PocketSphinxDecoder &) = delete;

    void startUtterance();
    void process(std::span<const std::int16_t> samples);
    // Whether the voice activity detector hears speech in the current utterance.
    bool inSpeech() const;
    // The best guess so far (lower-case words, no punctuation); empty when nothing was recognised.
    QString hypothesis() const;
    void endUtterance();
    bool inUtterance() const { return inUtterance_; }

    // The decoder's running estimate of the channel (the microphone and the room): the mean of the
    // speech's cepstra, learned at the end of each utterance. A new decoder starts from the model's guess.
    std::vector<float> cepstralMean() const;
    void setCepstralMean(const std::vector<float> &mean);
    // From now on the mean is measured on the speech heard only: the current one stays in use but no
    // longer weighs in (a new decoder counts the model's guess as five seconds of speech). The decoder
    // itself moves to the measured mean only every few seconds of speech; adoptMeasuredCepstralMean()
    // moves to it at once.
    void measureCepstralMeanAfresh();
    void adoptMeasuredCepstralMean();

    bool knows(const QString &word) const;
    // The phones the dictionary holds for `word`, or nothing when it does not know the word.
    std::optional<QString> pronunciation(const QString &word) const;
    // Adds `word` with `phones` (the model's phone names, space-separated); false when the decoder
    // refuses it.
    bool addWord(const QString &word, const QString &phones);

private:
    struct ConfigDeleter
    {
        void operator()(cmd_ln_s *config) const;
    };
    struct DecoderDeleter
    {
        void operator()(ps_decoder_s *decoder) const;
    };

    std::unique_ptr<cmd_ln_s, ConfigDeleter> config_;
    std::unique_ptr<ps_decoder_s, DecoderDeleter> decoder_;
    bool inUtterance_ = false;
};

} // namespace orvane
