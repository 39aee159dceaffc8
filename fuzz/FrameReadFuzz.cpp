// Random port input through the read path: the chunk splitter, the port's
// assembler over chunks of random sizes (at most one poll's 255 bytes) and
// every reply reader on every frame; then a valid reply after that input,
// which must come out within one further chunk. Any crash, sanitizer report
// or broken invariant below is a finding.
#include "device/DeviceFrameProtocol.h"
#include "device/DeviceReplies.h"
#include "device/FrameAssembler.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace kelto;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::size_t announced(const FrameData& f) {
    return static_cast<std::size_t>(f[3]) * 256 + f[4] + frame::kEnvelopeBytes;
}

void readEveryWay(FrameView f) {
    const int code = validateFrame(f);
    check(code >= -1 && code <= 255);
    if (code >= 0) {
        const std::size_t length = static_cast<std::size_t>(f[3]) * 256 + f[4] + 7;
        check(f[0] == 0xAA && f[1] == 0x55 && f[length - 2] == 0x0D && f[length - 1] == 0x0A);
    }
    (void)readIdentifiedTypeId(f);
    (void)readManagerCompany(f);
    if (const auto id = readLedIdentification(f)) {
        check(id->redRate >= 0 && id->redRate <= 2.55);
    }
    for (const ScanRecord& r : readScanResult(f)) {
        check(r.pid >= 0 && r.pid <= 255);
    }
    for (const DeviceListRecord& r : readDeviceList(f)) {
        check(r.areaIndex >= 0 && r.areaIndex <= 255);
    }
    (void)readMacReply(f);
    (void)readResultCode(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // The first byte seeds the chunk sizes; the rest is what the port reads.
    const std::uint8_t seed = data[0];
    const FrameView input(data + 1, size - 1);

    for (const FrameData& f : splitFrames(input)) {
        if (input.size() >= 6) {
            check(f.size() >= 7 && f.size() == announced(f));
        } else {
            check(f.size() == input.size());
        }
        readEveryWay(f);
    }

    FrameAssembler assembler;
    std::size_t at = 0;
    unsigned step = seed;
    while (at < input.size()) {
        step = step * 1103515245u + 12345u;
        const std::size_t chunkBytes =
            std::min<std::size_t>(1 + (step >> 16) % 255, input.size() - at);
        for (const FrameData& f : assembler.takeFrames(input.subspan(at, chunkBytes))) {
            check(!f.empty());
            check(f.size() < 6 || f.size() == announced(f));
            readEveryWay(f);
        }
        check(assembler.pendingTail().size() < static_cast<std::size_t>(frame::kLongestReplyBytes));
        at += chunkBytes;
    }

    // Whatever came before, a reply read on its own is found by the next
    // poll at the latest (it may complete a kept tail once).
    static const FrameData kDeviceList = {0xAA, 0x55, 0x04, 0x00, 0x07, 0x01, 0x0E,
                                          0x02, 0xFF, 0x00, 0x29, 0x00, 0x0D, 0x0A};
    const auto found = [&] {
        for (const FrameData& f : assembler.takeFrames(kDeviceList)) {
            if (f == kDeviceList) {
                return true;
            }
        }
        return false;
    };
    check(found() || found());
    return 0;
}
