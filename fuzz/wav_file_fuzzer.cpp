// Feeds arbitrary bytes to the WAV reader of `orvane transcribe`, which reads any file the user names.
// It refuses by saying why; it may not crash, hang, trip a sanitizer, or hand back what the recognizers
// cannot take (an odd number of bytes for 16-bit samples).
#include "fuzz_input.h"
#include "services/audio/wav_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const orvane::WavFile::Pcm pcm = orvane::WavFile::decode(orvane::fuzz::bytesOf(data, size));
    if (pcm.error.isEmpty() && pcm.samples.size() % 2 != 0) {
        std::fprintf(stderr, "read %lld bytes of samples, not whole 16-bit samples\n",
                     static_cast<long long>(pcm.samples.size()));
        std::abort();
    }
    return 0;
}
