// The read path of one port poll: a full 255-byte chunk of mixed replies cut
// into frames and each frame validated.
#include "device/DeviceFrameProtocol.h"
#include "device/FrameAssembler.h"
#include "device/SerialPort.h"

#include <benchmark/benchmark.h>

namespace kelto {
namespace {

constexpr int kChunkBytes = SerialPort::kMaxReadBytes;

QByteArray frameOf(int code, std::initializer_list<int> payload) {
    return buildFrame(code, std::span<const int>(payload.begin(), payload.size()));
}

// Replies of a busy wireless manager and a result report, repeated with
// changing contents (exact repeats would be dropped) until the chunk is full;
// the last reply is cut by the chunk boundary, as a real poll can do.
QByteArray mixedChunk() {
    QByteArray chunk;
    for (int round = 0; chunk.size() < kChunkBytes; ++round) {
        chunk += frameOf(0x00, {20, 0, 0, 1, 100, 90, 80, 0, 6, 6, 6, 12, round});
        chunk +=
            frameOf(0x04, {3, 14, 1, 255, 0, 41, 0, 32, 2, 3, 0, 80, 0, 15, round, 1, 0, 20, 0});
        chunk += frameOf(0x07, {round, 0x12, 0x34, 0x00, 0xFF, 0x07, 0x09});
        chunk += frameOf(0x03, {0, 1, 14, round, 1, 2, 3, 4, 5, 6});
        chunk += frameOf(0x02, {round});
    }
    return chunk.left(kChunkBytes);
}

void BM_SplitAndValidateChunk(benchmark::State& state) {
    const QByteArray chunk = mixedChunk();
    for (auto _ : state) {
        int codes = 0;
        for (const FrameData& f : splitFrames(frameView(chunk))) {
            codes += validateFrame(f);
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * chunk.size());
}
BENCHMARK(BM_SplitAndValidateChunk);

// The same through the port's assembler, which also keeps the cut reply for
// the next chunk.
void BM_AssembleAndValidateChunk(benchmark::State& state) {
    const QByteArray chunk = mixedChunk();
    for (auto _ : state) {
        FrameAssembler assembler;
        int codes = 0;
        for (const FrameData& f : assembler.takeFrames(frameView(chunk))) {
            codes += validateFrame(f);
        }
        benchmark::DoNotOptimize(codes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * chunk.size());
}
BENCHMARK(BM_AssembleAndValidateChunk);

}  // namespace
}  // namespace kelto
