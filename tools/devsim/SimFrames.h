#pragma once

// The simulator's own view of the device frames, written from the protocol
// tables (it must not share the code it is used to test):
//   AA 55 <code> <length high> <length low> <payload> 0D 0A

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace kelto::devsim {

namespace sim {
inline constexpr int kIdentify = 0x00;
inline constexpr int kColour = 0x01;
inline constexpr int kResultReport = 0x02;
inline constexpr int kScan = 0x03;
inline constexpr int kQueryDeviceList = 0x04;
inline constexpr int kChangeArea = 0x05;
inline constexpr int kUnbind = 0x06;
inline constexpr int kQueryMac = 0x07;
inline constexpr int kAreaChangeFailed = 0x08;
inline constexpr int kWin11Dl = 0x0B;
inline constexpr int kLedNumber = 0x0C;

QByteArray encode(int command, const std::vector<std::uint8_t>& payload);
}  // namespace sim

struct SimFrame {
    QByteArray bytes;
    int command = -1;
    bool wellFormed = true;
};

// Reads whole frames from the front of a byte stream. Bytes before a frame
// header are skipped; an unfinished frame waits for more bytes.
class SimFrameReader {
public:
    explicit SimFrameReader(const QByteArray& stream) : m_stream(stream) {}

    std::optional<SimFrame> next();
    // Bytes read so far (frames and skipped bytes): the caller drops them.
    qsizetype consumed() const { return m_position; }
    std::size_t skippedBytes() const { return m_skipped; }

private:
    const QByteArray& m_stream;
    qsizetype m_position = 0;
    std::size_t m_skipped = 0;
};

}  // namespace kelto::devsim
