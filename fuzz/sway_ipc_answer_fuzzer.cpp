// Feeds arbitrary bytes to the readers of sway's IPC answer: the i3-ipc frame header and GET_CONFIG's
// JSON payload. Both refuse by answering nothing; neither may throw, crash, hang or trip a sanitizer.
#include "fuzz_input.h"
#include "platform/wayland/i3_ipc_frame.h"
#include "platform/wayland/sway_config_answer.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = orvane::fuzz::bytesOf(data, size);
    orvane::I3IpcFrame::header(bytes);
    orvane::SwayConfigAnswer::decode(bytes);
    return 0;
}
