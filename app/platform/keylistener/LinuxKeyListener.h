#pragma once

#include "platform/keylistener/KeyCombinationMatcher.h"
#include "platform/keylistener/KeyListener.h"

#include <memory>
#include <mutex>
#include <string>

namespace kelto {

// KeyListener on X11: XInput 2 raw key and button events of the root window
// (they arrive whichever window has the focus), keycodes turned into
// virtual-key codes through the server's keyboard mapping. Events wait in
// the connection's queue and are matched when the worker polls, so no thread
// of its own runs. One lock guards everything.
class LinuxKeyListener final : public KeyListener {
public:
    // An empty display name means $DISPLAY.
    explicit LinuxKeyListener(std::string displayName = {});
    ~LinuxKeyListener() override;
    LinuxKeyListener(const LinuxKeyListener&) = delete;
    LinuxKeyListener& operator=(const LinuxKeyListener&) = delete;

    int init() override;
    void stop() override;
    int getKeyPressResult() override;
    void setKeyboardList(std::vector<KeyCombination> combinations) override;
    // Read from the process's environment at each call.
    bool hearsEveryProgram() const override;

private:
    class Connection;

    std::mutex m_mutex;
    std::string m_displayName;
    KeyCombinationMatcher m_matcher;
    std::unique_ptr<Connection> m_connection;  // set while listening
};

}  // namespace kelto
