/*
 * Builds device frames and cuts them back out of a byte stream. The reader refers to the caller's
 * bytes without copying them, so they must stay alive and unchanged between calls to next().
 */
#include "SimFrames.h"

namespace kelto::devsim {

namespace {

std::uint8_t at(const QByteArray& bytes, qsizetype i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

}  // namespace

// The length field has 16 bits, so the payload must not exceed 65535 bytes; 300 bytes are written
// as 01 2C.
QByteArray sim::encode(int command, const std::vector<std::uint8_t>& payload) {
    const auto n = static_cast<int>(payload.size());
    QByteArray bytes;
    bytes.reserve(n + 7);
    bytes.append(static_cast<char>(0xAA));
    bytes.append(static_cast<char>(0x55));
    bytes.append(static_cast<char>(command));
    bytes.append(static_cast<char>((n >> 8) & 0xFF));
    bytes.append(static_cast<char>(n & 0xFF));
    for (std::uint8_t b : payload) {
        bytes.append(static_cast<char>(b));
    }
    bytes.append(static_cast<char>(0x0D));
    bytes.append(static_cast<char>(0x0A));
    return bytes;
}

std::optional<SimFrame> SimFrameReader::next() {
    const qsizetype size = m_stream.size();
    while (m_position < size) {
        if (at(m_stream, m_position) != 0xAA) {
            ++m_position;
            ++m_skipped;
            continue;
        }
        // Drops one byte only, so AA AA 55 still finds the header at the second AA. A lone AA at
        // the end is kept, as its partner may yet arrive.
        if (m_position + 1 < size && at(m_stream, m_position + 1) != 0x55) {
            ++m_position;
            ++m_skipped;
            continue;
        }
        if (size - m_position < 5) {
            return std::nullopt;
        }
        const qsizetype length =
            at(m_stream, m_position + 3) * 256 + at(m_stream, m_position + 4) + 7;
        if (size - m_position < length) {
            return std::nullopt;
        }
        SimFrame frame;
        frame.bytes = m_stream.mid(m_position, length);
        frame.command = at(m_stream, m_position + 2);
        // A wrong trailer only marks the frame, which is still consumed at its announced length.
        frame.wellFormed =
            at(frame.bytes, length - 2) == 0x0D && at(frame.bytes, length - 1) == 0x0A;
        m_position += length;
        return frame;
    }
    return std::nullopt;
}

}  // namespace kelto::devsim
