#pragma once

#include <numeric>

// The periods of the workers and the device link. Each value is written here
// once; the asserts hold the relations that the one-wake-up design of the
// device worker and the comments at their users rely on.
namespace kelto::pacing {

// A worker's tick unless it sets its own. The device, audio and key workers
// keep it.
inline constexpr int kWorkerTickMs = 40;

// The device worker's beat: its tick, every port's sender, the ports' read
// polls, the port scans and the wireless managers' device-list queries run on
// the moments of this one grid of its thread (SharedBeat, phase 0), so one
// wake-up serves them all and a frame that the tick queues leaves in the same
// wake-up.
inline constexpr int kBeatMs = kWorkerTickMs;

// Each port writes at most one frame this often.
inline constexpr int kPortSendPeriodMs = 40;
static_assert(kPortSendPeriodMs == kBeatMs, "a port's sender runs on the device worker's tick");
// A frame that is not must-send waits this long after the port's last write.
inline constexpr int kPortWriteGateMs = 30;
static_assert(kPortWriteGateMs < kPortSendPeriodMs, "the sender's frame of each beat passes");

inline constexpr int kPortReadPollMs = 800;
inline constexpr int kPortScanPeriodMs = 1000;
inline constexpr int kDeviceListQueryPeriodMs = 1200;
static_assert(kPortReadPollMs % kBeatMs == 0 && kPortScanPeriodMs % kBeatMs == 0 &&
                  kDeviceListQueryPeriodMs % kBeatMs == 0,
              "every n-th moment of the beat: they wake nobody of their own");

// The screen worker's own tick, and how long before a device tick it comes:
// its colours take a few ms to reach the device worker.
inline constexpr int kScreenCaptureTickMs = 100;
inline constexpr int kScreenCaptureLeadMs = 8;
// Its phase on its own grid: kScreenCaptureLeadMs before a moment of the beat.
inline constexpr int kScreenCapturePhaseMs = kBeatMs - kScreenCaptureLeadMs;
static_assert(kScreenCaptureLeadMs > 0 && kScreenCaptureLeadMs < kBeatMs,
              "a capture lies within the beat before a device tick, never on it");
static_assert(std::lcm(kScreenCaptureTickMs, kBeatMs) == 2 * kScreenCaptureTickMs,
              "every other capture leads a device tick; the one between lies half a beat off");

}  // namespace kelto::pacing
