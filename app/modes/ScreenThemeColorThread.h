#pragma once

#include "core/threads/BaseThread.h"
#include "model/ColorRgbModel.h"
#include "modes/ScreenThemeColorNative.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace kelto {

class ScreenCapture;

// Captures the screen's colours in the 132 cells of the four capture
// layouts every 100 ms and sends them to the main side as one ColorRgbList
// (empty when the capture had no colours; nothing when capture is not
// available, which is logged). Each tick sends the capture asked of the
// screen at the tick before and asks for the next one, so the worker wakes
// once per capture instead of once more for the screen's answer.
class ScreenThemeColorThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("ScreenThemeColorThread");
    static inline const QString kHandlerName =
        QStringLiteral("ScreenThemeColorThreadHandlerListener");
    static constexpr int kPeriodMs = 100;

    // Makes the worker's capture service on its own thread; unset: the
    // platform's.
    using CaptureFactory = std::function<std::unique_ptr<ScreenCapture>()>;

    ScreenThemeColorThread();
    ScreenThemeColorThread(const ScreenThemeColorThread& other);
    std::unique_ptr<BaseThread> clone() const override;

    void setCaptureFactory(CaptureFactory factory) { m_captureFactory = std::move(factory); }

    // One capture on the calling thread: builds and scales the cells and
    // reads their colours (as the screen is now, or as it was at the last
    // ahead capture when the cells are the same). Throws when capture is
    // not available.
    using Timing = ScreenThemeColorNative::Timing;
    const ColorRgbList& captureOnce(Timing timing = Timing::now);

    const ColorRgbList& colourList() const { return m_colourList; }
    const std::vector<int>& areaList() const { return m_areaList; }

protected:
    void onInit() override;
    void run(const SendPort& mainPort) override;
    void onTick() override;
    void onStop() override;

private:
    CaptureFactory m_captureFactory;
    ColorRgbList m_colourList;
    std::vector<int> m_areaList;
};

}  // namespace kelto
