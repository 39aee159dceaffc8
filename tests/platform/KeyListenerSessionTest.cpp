/*
 * Checks how the listener tells a Wayland session from others, by the function that takes the two
 * values and by a listener that reads them from the environment. Each row of the table is tried
 * both ways, with ScopedEnv setting the variables for that row only.
 */
#include "platform/keylistener/LinuxKeyListener.h"

#include <QByteArray>
#include <QtGlobal>

#include <gtest/gtest.h>

namespace kelto {
namespace {

// Puts the variable back as it was when the test ends.
class ScopedEnv {
public:
    // A null value unsets the variable. The old state is read in the initialisers, before the body
    // changes it. The name is kept as a pointer, so it must outlive the object, as a string
    // literal does.
    ScopedEnv(const char* name, const char* value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name)) {
        if (value) {
            qputenv(name, value);
        } else {
            qunsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Whether the variable existed is kept apart from its text, because an unset variable and
        // an empty one both read as an empty QByteArray.
        if (m_had) {
            qputenv(m_name, m_old);
        } else {
            qunsetenv(m_name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// X11 lets the listener hear every program; a Wayland session, named by
// either variable, does not.
TEST(KeyListenerSessionTest, OnlyAWaylandSessionKeepsOtherProgramsKeysAway) {
    const struct {
        const char* sessionType;     // null: unset
        const char* waylandDisplay;  // null: unset
        bool hears;
    } cases[] = {
        {"x11", nullptr, true},        {nullptr, nullptr, true},     {"tty", "", true},
        {"wayland", nullptr, false},   {"Wayland ", nullptr, false}, {"x11", "wayland-0", false},
        {nullptr, "wayland-1", false},
    };
    // One listener serves all rows and is never started, so its answer has to follow the
    // environment at each call rather than at construction.
    LinuxKeyListener listener(":4711");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.sessionType ? c.sessionType : "(unset)") << " / "
                                        << (c.waylandDisplay ? c.waylandDisplay : "(unset)"));
        EXPECT_EQ(sessionLetsListenersHearEveryProgram(c.sessionType, c.waylandDisplay), c.hears);
        const ScopedEnv session("XDG_SESSION_TYPE", c.sessionType);
        const ScopedEnv wayland("WAYLAND_DISPLAY", c.waylandDisplay);
        EXPECT_EQ(listener.hearsEveryProgram(), c.hears) << "the listener reads the environment";
    }
}

}  // namespace
}  // namespace kelto
