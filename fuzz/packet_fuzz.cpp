// The packet receiver on any byte stream: bounded frames, no byte lost unreported, the same
// packets however the stream is split, and every settings packet it accepts builds back unchanged.
#include "display/PacketReceiver.h"
#include "settings/SettingsPacket.h"

#include <cstdlib>
#include <string>

namespace {

void check(bool ok) {
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string stream(reinterpret_cast<const char*>(data), size);
    lx40::PacketReceiver whole;
    auto reference = whole.Feed(stream);
    whole.Flush(reference);
    std::size_t bytes = 0;
    for (const auto& p : reference) {
        check(p.raw.size() <= lx40::kMaxFrameBytes + 1);
        bytes += p.raw.size();
        if (p.kind == lx40::PacketKind::Settings) {
            // The builder refuses a comma as terminating or mandatory character; all else it
            // builds back byte for byte.
            const lx40::PacketResult built = lx40::buildSettingsPacket(p.settings);
            check(!built.ok() || built.packet == p.raw);
        }
    }
    check(bytes == stream.size());

    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    lx40::PacketReceiver split;
    auto got = split.Feed(stream.substr(0, cut));
    split.Feed(stream.substr(cut), got);
    split.Flush(got);
    check(got.size() == reference.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        check(got[i].raw == reference[i].raw && got[i].kind == reference[i].kind);
    return 0;
}
