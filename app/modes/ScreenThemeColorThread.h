#pragma once

#include "core/threads/BaseThread.h"
#include "model/ColorRgbModel.h"
#include "modes/ScreenThemeColorNative.h"
#include "platform/screencapture/ScreenCapture.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelto {

// Captures the screen's colours in the 132 cells of the four capture
// layouts every 100 ms and sends them to the main side as one ColorRgbList
// (empty when the capture had no colours; nothing while capture is not
// available). Each change of the capture's state goes to the main side as a
// ScreenCaptureState and to the log. Resuming the worker begins capturing
// (a desktop's portal asks the user then), pausing it pauses the capture.
// A tick waits the few milliseconds the screen's server takes: colours of
// the tick before would trail the screen by a whole period.
class ScreenThemeColorThread final : public BaseThread {
public:
    static inline const QString kThreadName = QStringLiteral("ScreenThemeColorThread");
    static inline const QString kHandlerName =
        QStringLiteral("ScreenThemeColorThreadHandlerListener");

    ScreenThemeColorThread();
    ScreenThemeColorThread(const ScreenThemeColorThread& other);
    std::unique_ptr<BaseThread> clone() const override;

    // One capture on the calling thread: builds and scales the cells and
    // reads their colours as the screen is now. Throws when capture is not
    // available.
    const ColorRgbList& captureOnce();

    const ColorRgbList& colourList() const { return m_colourList; }
    const std::vector<int>& areaList() const { return m_areaList; }

protected:
    void onInit() override;
    void onTick() override;
    void onPause() override;
    void onResume() override;
    void onStop() override;

private:
    // Tells the main side and the log when the capture's state changed.
    void followCaptureState(const ScreenCaptureState& state);

    std::optional<ScreenCaptureState> m_captureState;
    ColorRgbList m_colourList;
    std::vector<int> m_areaList;
};

}  // namespace kelto
