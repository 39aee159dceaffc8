#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelto {

// Key codes are Windows virtual-key codes, whatever the platform: stored
// combinations speak them. Mouse buttons have these negative codes.
inline constexpr int kLeftButtonDown = -10;
inline constexpr int kRightButtonDown = -11;
inline constexpr int kLeftButtonUp = -12;
inline constexpr int kRightButtonUp = -13;

// One registered combination: its key codes (any order; a code given twice
// counts once) and the number reported when it is pressed.
struct KeyCombination {
    std::vector<std::int32_t> keys;
    std::int32_t result = 0;

    friend bool operator==(const KeyCombination&, const KeyCombination&) = default;
};

// The global keyboard and mouse listener. Its state belongs to the process:
// the main thread registers combinations, the key worker starts, polls and
// stops it, so every implementation accepts calls from any thread.
//
// A combination is recognised when one of its keys goes down (a button: goes
// down, or up for the two "up" codes) while all its other keys are held.
// When several match, the one with the most keys wins (Ctrl+A over A), then
// the first registered. Auto-repeat of a held key recognises nothing. Only
// the keys held now are kept, never a history of what was typed.
class KeyListener {
public:
    static constexpr int kRunning = 0;
    // getKeyPressResult: the listener does not run / nothing was pressed.
    static constexpr int kNotRunning = -1;
    static constexpr int kNothingPressed = -2;
    // init failures.
    static constexpr int kNoDisplay = 1;
    static constexpr int kNoInputExtension = 2;
    static constexpr int kSelectFailed = 3;

    virtual ~KeyListener() = default;

    // Starts listening: kRunning, or a failure code. Starting a running
    // listener keeps it running and answers kRunning.
    virtual int init() = 0;
    // Stops listening and forgets held keys and unread results; the
    // registered combinations stay for the next init.
    virtual void stop() = 0;
    // The result of a combination recognised since the previous call, the
    // oldest first (0 or more), kNothingPressed, or kNotRunning. Throws when
    // the listener failed while running (it does not run afterwards).
    virtual int getKeyPressResult() = 0;
    // Forgets every registered combination and registers these, in one step;
    // keys pressed before the call count against the previous list. The
    // listener keeps its own copy.
    virtual void setKeyboardList(std::vector<KeyCombination> combinations) = 0;
    // Whether the keys typed into every program's windows reach the listener,
    // a game's included. Where they do not, game keys start no effect.
    virtual bool hearsEveryProgram() const = 0;
};

// The session's answer to hearsEveryProgram: X11 lets a listener hear every
// program, a Wayland desktop gives each program only its own windows' keys.
// Takes the values of XDG_SESSION_TYPE and WAYLAND_DISPLAY.
bool sessionLetsListenersHearEveryProgram(const QByteArray& sessionType,
                                          const QByteArray& waylandDisplay);

// What an init result means, for the error log.
QString describeKeyListenerInit(int result);

// The process's one listener (the Linux implementation on X11).
std::shared_ptr<KeyListener> processKeyListener();

}  // namespace kelto
