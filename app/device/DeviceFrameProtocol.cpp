/*
 * Packs the host's commands into framed bytes and cuts received bytes back into frames. All the
 * build functions end in one template that writes the envelope around the payload. On the way in,
 * splitting goes by the announced length alone, and header and trailer are tested only by
 * validateFrame. Nothing is kept between calls, so a caller that wants to complete a cut-off frame
 * must hold on to the tail itself.
 */
#include "device/DeviceFrameProtocol.h"

#include <algorithm>

namespace kelto {

namespace {

template <class Value>
QByteArray buildFrameOf(int commandCode, std::span<const Value> payload) {
    // Tested before the cast to int, and keeps the length within its two bytes: 65535 values pass,
    // 65536 give the empty array.
    if (payload.size() > static_cast<std::size_t>(frame::kMaxPayloadBytes)) {
        return {};
    }
    const auto length = static_cast<int>(payload.size());
    // The buffer may start uninitialized because every byte is written below: 5 of header, the
    // payload, 2 of trailer. A payload of 8 gives 15 bytes.
    QByteArray bytes(length + frame::kEnvelopeBytes, Qt::Uninitialized);
    char* out = bytes.data();
    out[0] = static_cast<char>(frame::kHeader0);
    out[1] = static_cast<char>(frame::kHeader1);
    out[2] = static_cast<char>(commandCode & 0xFF);
    out[3] = static_cast<char>((length >> 8) & 0xFF);
    out[4] = static_cast<char>(length & 0xFF);
    for (int i = 0; i < length; ++i) {
        out[frame::kHeaderBytes + i] = static_cast<char>(static_cast<int>(payload[i]) & 0xFF);
    }
    out[frame::kHeaderBytes + length] = static_cast<char>(frame::kTrailer0);
    out[frame::kHeaderBytes + length + 1] = static_cast<char>(frame::kTrailer1);
    return bytes;
}

// Announced frame length of the frame starting at p; needs bytes p+3, p+4.
std::size_t announcedLength(FrameView data, std::size_t p) {
    // The result counts the envelope too: length bytes 01 02 announce 258 payload bytes, so 265 in
    // all.
    return static_cast<std::size_t>(data[p + 3]) * 256 + data[p + 4] + frame::kEnvelopeBytes;
}

bool alreadyAdded(const std::vector<FrameData>& frames, FrameView candidate) {
    return std::any_of(frames.begin(), frames.end(), [&](const FrameData& added) {
        // The size test comes first, as std::equal would otherwise read past a shorter candidate.
        return added.size() == candidate.size() &&
               std::equal(added.begin(), added.end(), candidate.begin());
    });
}

}  // namespace

std::optional<MacAddress> macAddressOf(std::span<const int> values) {
    if (values.size() != MacAddress().size()) {
        return std::nullopt;
    }
    MacAddress mac{};
    std::copy(values.begin(), values.end(), mac.begin());
    return mac;
}

QByteArray buildFrame(int commandCode, std::span<const int> payload) {
    return buildFrameOf(commandCode, payload);
}

QByteArray buildFrame(int commandCode, std::span<const std::uint8_t> payload) {
    return buildFrameOf(commandCode, payload);
}

QByteArray buildIdentifyFrame() {
    // The typed empty span selects the int overload. The result is the bare envelope, AA 55 00 00
    // 00 0D 0A.
    return buildFrame(frame::kIdentify, std::span<const int>());
}

QByteArray buildScanFrame() {
    return buildFrame(frame::kScan, std::span<const int>());
}

QByteArray buildQueryDeviceListFrame() {
    return buildFrame(frame::kQueryDeviceList, std::span<const int>());
}

QByteArray buildChangeAreaFrame(int deviceIndex, int areaIndex, const MacAddress& mac) {
    const std::array<int, 8> payload{deviceIndex, areaIndex, mac[0], mac[1],
                                     mac[2],      mac[3],    mac[4], mac[5]};
    return buildFrame(frame::kChangeArea, std::span<const int>(payload));
}

QByteArray buildUnbindFrame(bool all, int deviceIndex, const MacAddress& mac) {
    if (all) {
        // Seven payload bytes against eight in the other form: the flag 01 and six FF, with no
        // separate device index.
        const std::array<int, 7> payload{0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
        return buildFrame(frame::kUnbind, std::span<const int>(payload));
    }
    const std::array<int, 8> payload{0x00,   deviceIndex, mac[0], mac[1],
                                     mac[2], mac[3],      mac[4], mac[5]};
    return buildFrame(frame::kUnbind, std::span<const int>(payload));
}

QByteArray buildQueryMacFrame(int deviceIndex) {
    const std::array<int, 1> payload{deviceIndex};
    return buildFrame(frame::kQueryMac, std::span<const int>(payload));
}

QByteArray buildWin11DlFrame(bool on) {
    const std::array<int, 1> payload{on ? 0x02 : 0x01};
    return buildFrame(frame::kWin11Dl, std::span<const int>(payload));
}

QByteArray buildLedNumberFrame(int deviceIndex, int ledCount) {
    // The count travels in one byte, so only values up to 255 arrive whole; 300 would go out as
    // 44.
    const std::array<int, 2> payload{deviceIndex, ledCount};
    return buildFrame(frame::kLedNumber, std::span<const int>(payload));
}

int validateFrame(FrameView readData) {
    // Makes the length bytes readable. Six bytes still fail the next test, since the shortest
    // frame has 7.
    if (readData.size() < 6) {
        return frame::kInvalid;
    }
    const std::size_t expected = announcedLength(readData, 0);
    // Must precede the trailer test, which reads up to expected - 1. As expected is at least 7,
    // expected - 2 cannot wrap.
    if (expected > readData.size()) {
        return frame::kInvalid;
    }
    if (readData[0] != frame::kHeader0 || readData[1] != frame::kHeader1 ||
        readData[expected - 2] != frame::kTrailer0 || readData[expected - 1] != frame::kTrailer1) {
        return frame::kInvalid;
    }
    return readData[2];
}

SplitResult splitFramesKeepingTail(FrameView chunk) {
    SplitResult result;
    std::size_t p = 0;
    // Since p only moves past frames that fit, it never exceeds the chunk size and the unsigned
    // subtraction cannot wrap.
    while (chunk.size() - p >= static_cast<std::size_t>(frame::kHeaderBytes)) {
        const std::size_t length = announcedLength(chunk, p);
        if (chunk.size() - p < length) {
            break;
        }
        const FrameView candidate = chunk.subspan(p, length);
        if (!alreadyAdded(result.frames, candidate)) {
            result.frames.emplace_back(candidate.begin(), candidate.end());
        }
        // Repeats are stepped over as well. Two identical 7-byte frames and 3 more bytes give one
        // frame and an unfinishedFrom of 14.
        p += length;
    }
    result.unfinishedFrom = p;
    return result;
}

std::vector<FrameData> splitFrames(FrameView chunk) {
    // An empty chunk comes back as one empty frame, while a chunk of exactly 6 bytes goes on to
    // the splitter and yields no frame.
    if (chunk.size() < 6) {
        return {FrameData(chunk.begin(), chunk.end())};
    }
    return splitFramesKeepingTail(chunk).frames;
}

bool isColourFrame(const QByteArray& bytes) {
    // The casts matter where char is signed: AA would read as -86 and never equal kHeader0.
    return bytes.size() >= 4 && static_cast<std::uint8_t>(bytes[0]) == frame::kHeader0 &&
           static_cast<std::uint8_t>(bytes[1]) == frame::kHeader1 &&
           static_cast<std::uint8_t>(bytes[2]) == frame::kColour;
}

}  // namespace kelto
