#include "services/stt/local/pocket_sphinx_decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace orvane {

namespace {

// Search settings measured on the dictation bench (bench/local_stt_bench.cpp) against the defaults:
// without the second flat-lexicon pass a final comes ~250 ms sooner at the cost of ~2 points of word
// error rate; phone lookahead and a cap on active models halve the CPU time again with no loss there.
const QList<QByteArray> kSearchSettings{"-fwdflat", "no", "-pl_window", "5", "-maxhmmpf", "3000"};

} // namespace

PocketSphinxDecoder::ModelFiles PocketSphinxDecoder::ModelFiles::in(const QString &modelDir)
{
    const QDir dir(modelDir);
    return {.acousticModel = dir.filePath(QStringLiteral("en-us")),
            .languageModel = dir.filePath(QStringLiteral("en-us.lm.bin")),
            .dictionary = dir.filePath(QStringLiteral("cmudict-en-us.dict"))};
}

QString PocketSphinxDecoder::ModelFiles::missing() const
{
    if (!QFileInfo(acousticModel + QStringLiteral("/mdef")).isFile())
        return acousticModel;
    if (!QFileInfo(languageModel).isFile())
        return languageModel;
    if (!QFileInfo(dictionary).isFile())
        return dictionary;
    return {};
}

void PocketSphinxDecoder::ConfigDeleter::operator()(cmd_ln_s *config) const
{
    cmd_ln_free_r(config);
}

void PocketSphinxDecoder::DecoderDeleter::operator()(ps_decoder_s *decoder) const
{
    ps_free(decoder);
}

PocketSphinxDecoder::PocketSphinxDecoder(const ModelFiles &files)
{
    const QString missing = files.missing();
    if (!missing.isEmpty())
        throw std::runtime_error("offline speech model not found: " + missing.toStdString()
                                 + " (the pocketsphinx-en-us package provides it)");
    // argv-style: a program name first.
    QList<QByteArray> arguments{"orvane", "-hmm", files.acousticModel.toLocal8Bit(), "-lm",
                                files.languageModel.toLocal8Bit(), "-dict", files.dictionary.toLocal8Bit(),
                                // The decoder's own chatter would flood stderr; failures surface through
                                // the return values instead.
                                "-logfn", "/dev/null"};
    arguments << kSearchSettings;
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    config_.reset(cmd_ln_parse_r(nullptr, ps_args(), static_cast<int32>(argv.size()), argv.data(), TRUE));
    if (!config_)
        throw std::runtime_error("the offline speech model's settings were refused");
    decoder_.reset(ps_init(config_.get()));
    if (!decoder_)
        throw std::runtime_error("the offline speech model could not be loaded from "
                                 + files.acousticModel.toStdString());
}

PocketSphinxDecoder::~PocketSphinxDecoder()
{
    if (inUtterance_)
        ps_end_utt(decoder_.get());
}

void PocketSphinxDecoder::startUtterance()
{
    if (ps_start_utt(decoder_.get()) < 0)
        throw std::runtime_error("the offline recognizer could not start listening");
    inUtterance_ = true;
}

void PocketSphinxDecoder::process(std::span<const std::int16_t> samples)
{
    if (ps_process_raw(decoder_.get(), samples.data(), samples.size(), FALSE, FALSE) < 0)
        throw std::runtime_error("the offline recognizer failed on a piece of audio");
}

bool PocketSphinxDecoder::inSpeech() const
{
    return ps_get_in_speech(decoder_.get()) != 0;
}

QString PocketSphinxDecoder::hypothesis() const
{
    const char *text = ps_get_hyp(decoder_.get(), nullptr);
    return text ? QString::fromUtf8(text).trimmed() : QString();
}

void PocketSphinxDecoder::endUtterance()
{
    inUtterance_ = false;
    if (ps_end_utt(decoder_.get()) < 0)
        throw std::runtime_error("the offline recognizer could not finish the utterance");
}

static_assert(std::is_same_v<mfcc_t, float>, "the cepstral mean is handed over as floats");

namespace {

cmn_t *cepstralMeanOf(ps_decoder_t *decoder)
{
    return ps_get_feat(decoder)->cmn_struct;
}

} // namespace

std::vector<float> PocketSphinxDecoder::cepstralMean() const
{
    cmn_t *cmn = cepstralMeanOf(decoder_.get());
    std::vector<float> mean(static_cast<std::size_t>(cmn->veclen));
    cmn_live_get(cmn, mean.data());
    return mean;
}

void PocketSphinxDecoder::setCepstralMean(const std::vector<float> &mean)
{
    cmn_t *cmn = cepstralMeanOf(decoder_.get());
    if (mean.size() == static_cast<std::size_t>(cmn->veclen))
        cmn_live_set(cmn, mean.data());
}

void PocketSphinxDecoder::measureCepstralMeanAfresh()
{
    cmn_t *cmn = cepstralMeanOf(decoder_.get());
    std::fill_n(cmn->sum, cmn->veclen, 0.0F);
    cmn->nframe = 0;
}

void PocketSphinxDecoder::adoptMeasuredCepstralMean()
{
    cmn_live_update(cepstralMeanOf(decoder_.get()));
}

bool PocketSphinxDecoder::knows(const QString &word) const
{
    return pronunciation(word).has_value();
}

std::optional<QString> PocketSphinxDecoder::pronunciation(const QString &word) const
{
    char *phones = ps_lookup_word(decoder_.get(), word.toUtf8().constData());
    if (!phones)
        return std::nullopt;
    const QString text = QString::fromUtf8(phones).trimmed();
    ckd_free(phones);
    return text;
}

bool PocketSphinxDecoder::addWord(const QString &word, const QString &phones)
{
    return ps_add_word(decoder_.get(), word.toUtf8().constData(), phones.toUtf8().constData(), TRUE) >= 0;
}

} // namespace orvane
