/*
 * Replaces the tray and autostart controls with fakes: each call is appended to a list and then
 * announced to an optional callback, while install() hands the fake to a context and gives the
 * test a reference to it.
 */
#pragma once

#include "core/config/AutostartControl.h"
#include "core/config/TrayIconControl.h"
#include "runtime/ThreadContext.h"

#include <functional>
#include <memory>
#include <vector>

namespace kelto::test {

// Records what the preferences ask of the tray; onCall runs inside each call
// so a test can look at the files at that moment.
class RecordingTrayIconControl final : public TrayIconControl {
public:
    struct Call {
        bool show;
        QObject* context;
    };
    std::vector<Call> calls;
    std::function<void()> onCall;

    void setupTray(bool show, QObject* context) override {
        calls.push_back({show, context});
        // The call is already in the list when the callback runs; the check is needed because
        // calling an empty std::function throws.
        if (onCall) {
            onCall();
        }
    }

    static RecordingTrayIconControl& install(ThreadContext& context) {
        auto fake = std::make_unique<RecordingTrayIconControl>();
        // Taken before the move, which passes on only the pointer; the reference is good for as
        // long as the context keeps the service.
        RecordingTrayIconControl& raw = *fake;
        context.setService<TrayIconControl>(std::move(fake));
        return raw;
    }
};

class RecordingAutostartControl final : public AutostartControl {
public:
    std::vector<bool> calls;
    std::function<void()> onCall;

    void setAutostart(bool on) override {
        calls.push_back(on);
        if (onCall) {
            onCall();
        }
    }

    static RecordingAutostartControl& install(ThreadContext& context) {
        auto fake = std::make_unique<RecordingAutostartControl>();
        RecordingAutostartControl& raw = *fake;
        context.setService<AutostartControl>(std::move(fake));
        return raw;
    }
};

}  // namespace kelto::test
