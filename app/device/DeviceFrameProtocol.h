#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace kelto {

// The byte frames that every product and wireless manager speaks:
//   AA 55 <code> <length high> <length low> <payload> 0D 0A
// The length is the payload's, big-endian; no checksum and no escaping, so
// payload bytes may take any value (AA, 55, 0D and 0A included).
namespace frame {

inline constexpr std::uint8_t kHeader0 = 0xAA;
inline constexpr std::uint8_t kHeader1 = 0x55;
inline constexpr std::uint8_t kTrailer0 = 0x0D;
inline constexpr std::uint8_t kTrailer1 = 0x0A;
inline constexpr int kHeaderBytes = 5;
inline constexpr int kEnvelopeBytes = 7;  // header plus trailer
inline constexpr int kMaxPayloadBytes = 0xFFFF;
inline constexpr int kMaxFrameBytes = kMaxPayloadBytes + kEnvelopeBytes;
// The longest reply the host reads: a scan result of 255 records (a
// reserved byte, the record count, then 8 bytes per record).
inline constexpr int kMaxScanRecords = 255;
inline constexpr int kLongestReplyBytes = kEnvelopeBytes + 2 + 8 * kMaxScanRecords;
// A port is read at most this many bytes per poll.
inline constexpr int kMaxChunkBytes = 255;

// Command codes the host sends.
inline constexpr int kIdentify = 0x00;
inline constexpr int kColour = 0x01;
inline constexpr int kScan = 0x03;
inline constexpr int kQueryDeviceList = 0x04;
inline constexpr int kChangeArea = 0x05;
inline constexpr int kUnbind = 0x06;
inline constexpr int kQueryMac = 0x07;
inline constexpr int kWin11Dl = 0x0B;
inline constexpr int kLedNumber = 0x0C;

// Reply codes the host reads (byte 2 of a received frame).
inline constexpr int kReplyIdentification = 0x00;
inline constexpr int kReplyResultReport = 0x02;
inline constexpr int kReplyScanResult = 0x03;
inline constexpr int kReplyDeviceList = 0x04;
inline constexpr int kReplyAreaChangeDone = 0x05;
inline constexpr int kReplyUnbind = 0x06;
inline constexpr int kReplyMac = 0x07;
inline constexpr int kReplyAreaChangeFailed = 0x08;

inline constexpr int kInvalid = -1;

}  // namespace frame

// A received frame (or chunk) as bytes; the protocol's "readData".
using FrameData = std::vector<std::uint8_t>;
using FrameView = std::span<const std::uint8_t>;
using MacAddress = std::array<int, 6>;

// A MAC held as a list (the models keep one): nothing unless it has six values.
std::optional<MacAddress> macAddressOf(std::span<const int> values);

inline FrameView frameView(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// Builds AA 55 <code> <n> <payload> 0D 0A. Every value keeps only its low 8
// bits (a device index of 256 goes out as 0). A payload longer than the
// 16-bit length field can describe gives an empty array: it cannot be framed.
QByteArray buildFrame(int commandCode, std::span<const int> payload);
QByteArray buildFrame(int commandCode, std::span<const std::uint8_t> payload);

// The host's commands; every one is queued as must-send.
QByteArray buildIdentifyFrame();
QByteArray buildScanFrame();
QByteArray buildQueryDeviceListFrame();
QByteArray buildChangeAreaFrame(int deviceIndex, int areaIndex, const MacAddress& mac);
// all: unbinds every sub-device and ignores the other two arguments.
QByteArray buildUnbindFrame(bool all, int deviceIndex, const MacAddress& mac);
QByteArray buildQueryMacFrame(int deviceIndex);
QByteArray buildWin11DlFrame(bool on);
QByteArray buildLedNumberFrame(int deviceIndex, int ledCount);

// The command code (0 to 255) of a well-formed frame, else -1. Bytes after
// the announced length are ignored.
int validateFrame(FrameView readData);

// Cuts a received chunk into frames in order of arrival, dropping exact
// repeats within the chunk. A chunk of fewer than 6 bytes comes back as the
// only frame (it then fails validation); bytes of an unfinished last frame
// are dropped. The input is not changed.
std::vector<FrameData> splitFrames(FrameView chunk);

// Like splitFrames, and tells where the unfinished bytes begin (the size of
// the chunk when it was used up). For chunks of 6 bytes or more only.
struct SplitResult {
    std::vector<FrameData> frames;
    std::size_t unfinishedFrom = 0;
};
SplitResult splitFramesKeepingTail(FrameView chunk);

// A colour frame: at least 4 bytes starting AA 55 01.
bool isColourFrame(const QByteArray& bytes);

}  // namespace kelto
