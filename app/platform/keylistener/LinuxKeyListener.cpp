/*
 * Listens to raw key and button events of an X server over a connection of its own and feeds them,
 * as virtual-key codes, to the combination matcher. No thread runs here: events wait in the
 * connection until getKeyPressResult or setKeyboardList drains them. An existing Connection is
 * what running means, so init creates it, and stop or a broken connection destroys it together
 * with the held keys. One mutex guards the connection and the matcher, while the registered
 * combinations outlive both stop and failure.
 */
#include "platform/keylistener/LinuxKeyListener.h"

#include "platform/XcbPtr.h"
#include "platform/keylistener/VirtualKeyCodes.h"

#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xinput.h>

#include <array>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace kelto {

namespace {

// Releases are needed as much as presses, since without them a key would count as held for good.
constexpr std::uint32_t kRawEventMask =
    XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE |
    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;
constexpr std::uint16_t kXInputMajor = 2;
constexpr std::uint16_t kXInputMinor = 2;  // raw events are delivered during grabs too
constexpr std::size_t kKeycodeCount = 256;
constexpr std::size_t kButtonCount = 256;
// Unshifted and shifted level of the first group: the French top row
// gives its digit only on the shifted level.
constexpr int kLevelsTried = 2;

// `down` holds the code each key (or button) went down with, 0 while up: a
// press of a key that is down is auto-repeat, and a release undoes exactly
// its press even when the mapping changed in between.
template <std::size_t N, class CodeOf>
void press(std::array<int, N>& down, std::uint32_t index, CodeOf codeOf,
           KeyCombinationMatcher& matcher) {
    // The bound check keeps an event's number from indexing past the array.
    if (index >= N || down[index] != 0) {
        return;
    }
    down[index] = codeOf();
    // A key without a code stays at 0, so its release is ignored too. Mouse codes are negative,
    // hence the test for non-zero.
    if (down[index] != 0) {
        matcher.press(down[index]);
    }
}

template <std::size_t N>
void release(std::array<int, N>& down, std::uint32_t index, KeyCombinationMatcher& matcher) {
    // A key that went down before the connection opened has 0 here, and its release changes
    // nothing.
    if (index < N && down[index] != 0) {
        matcher.release(down[index]);
        down[index] = 0;
    }
}

}  // namespace

// One open X connection with the state its events are read with.
class LinuxKeyListener::Connection {
public:
    static std::unique_ptr<Connection> open(const std::string& displayName, int& result);
    ~Connection() { xcb_disconnect(m_connection); }
    // The destructor disconnects, so a copy would end the same connection twice.
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Feeds every queued event to the matcher; false when the connection broke.
    bool drain(KeyCombinationMatcher& matcher);
    // Waits until every event the server made before now has arrived.
    void sync();

private:
    explicit Connection(xcb_connection_t* connection) : m_connection(connection) {}

    int select(int screenNumber);
    void loadKeyboardMapping();
    void loadPointerMapping();
    void handleGenericEvent(const xcb_ge_generic_event_t& event, KeyCombinationMatcher& matcher);
    int virtualKeyOf(std::uint32_t keycode) const;
    int logicalButton(std::uint32_t button) const;

    xcb_connection_t* m_connection;
    // The server assigns this number, so it is asked for on each connection.
    std::uint8_t m_xinputOpcode = 0;
    std::uint8_t m_minKeycode = 0;
    std::uint8_t m_keysymsPerKeycode = 0;
    // One flat table: m_keysymsPerKeycode entries for each keycode, starting at m_minKeycode.
    std::vector<xcb_keysym_t> m_keysyms;
    std::vector<std::uint8_t> m_pointerMap;
    // Indexed by physical keycode, not by virtual key, so that two keys sharing a code are still
    // told apart.
    std::array<int, kKeycodeCount> m_keyDown{};
    std::array<int, kButtonCount> m_buttonDown{};
};

std::unique_ptr<LinuxKeyListener::Connection> LinuxKeyListener::Connection::open(
    const std::string& displayName, int& result) {
    int screenNumber = 0;
    xcb_connection_t* raw =
        xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), &screenNumber);
    // Wrapped before the error test because xcb_connect returns an object even on failure, and
    // that object must be disconnected as well.
    std::unique_ptr<Connection> connection(new Connection(raw));
    if (xcb_connection_has_error(raw) != 0) {
        result = kNoDisplay;
        return nullptr;
    }
    result = connection->select(screenNumber);
    if (result != kRunning) {
        return nullptr;
    }
    // Loaded before the first drain, which needs both tables to translate events.
    connection->loadKeyboardMapping();
    connection->loadPointerMapping();
    return connection;
}

int LinuxKeyListener::Connection::select(int screenNumber) {
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(m_connection, &xcb_input_id);
    if (extension == nullptr || extension->present == 0) {
        return kNoInputExtension;
    }
    m_xinputOpcode = extension->major_opcode;
    // The client must announce its XInput version before it uses XInput 2 requests; the server
    // answers with the version it will speak.
    XcbPtr<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        m_connection, xcb_input_xi_query_version(m_connection, kXInputMajor, kXInputMinor),
        nullptr));
    if (!version || version->major_version < kXInputMajor) {
        return kNoInputExtension;
    }

    // The display name chooses the screen: ":0.1" gives 1, so one step leads to the second root
    // window.
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i) {
        xcb_screen_next(&screens);
    }
    if (screens.rem == 0) {
        return kSelectFailed;
    }
    // The request reads the mask bits straight after the head, so both must lie together; the 1 is
    // the number of 32-bit words that follow. Master devices alone are selected, since adding the
    // slave devices would report one key press more than once.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1}, kRawEventMask};
    XcbPtr<xcb_generic_error_t> error(xcb_request_check(
        m_connection,
        xcb_input_xi_select_events_checked(m_connection, screens.data->root, 1, &mask.head)));
    // The checked request waits for the server's verdict, so a refusal is known before init
    // answers.
    return error ? kSelectFailed : kRunning;
}

void LinuxKeyListener::Connection::loadKeyboardMapping() {
    const xcb_setup_t* setup = xcb_get_setup(m_connection);
    m_minKeycode = setup->min_keycode;
    // Both ends are included: keycodes 8 to 255 make 248, which still fits the request's single
    // byte.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    XcbPtr<xcb_get_keyboard_mapping_reply_t> reply(
        xcb_get_keyboard_mapping_reply(m_connection,
                                       xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr));
    // Cleared before the reply is examined, so that a failed reload leaves no outdated codes
    // behind.
    m_keysyms.clear();
    m_keysymsPerKeycode = 0;
    if (!reply) {
        return;  // no key has a code until the next mapping change
    }
    m_keysymsPerKeycode = reply->keysyms_per_keycode;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    m_keysyms.assign(keysyms, keysyms + xcb_get_keyboard_mapping_keysyms_length(reply.get()));
}

void LinuxKeyListener::Connection::loadPointerMapping() {
    XcbPtr<xcb_get_pointer_mapping_reply_t> reply(xcb_get_pointer_mapping_reply(
        m_connection, xcb_get_pointer_mapping(m_connection), nullptr));
    // An empty map makes logicalButton pass the physical number through.
    m_pointerMap.clear();
    if (reply) {
        const std::uint8_t* map = xcb_get_pointer_mapping_map(reply.get());
        m_pointerMap.assign(map, map + xcb_get_pointer_mapping_map_length(reply.get()));
    }
}

// Answers 0 for a key without a known code. With a lowest keycode of 8 and 7 keysyms per key,
// keycode 38 starts at (38 - 8) * 7 = 210, so entries 210 and 211 are tried in that order.
int LinuxKeyListener::Connection::virtualKeyOf(std::uint32_t keycode) const {
    if (keycode < m_minKeycode || m_keysymsPerKeycode == 0) {
        return 0;
    }
    const std::size_t first = (keycode - m_minKeycode) * std::size_t{m_keysymsPerKeycode};
    for (int level = 0; level < kLevelsTried && level < m_keysymsPerKeycode; ++level) {
        if (first + level >= m_keysyms.size()) {
            break;
        }
        if (const int code = virtualKeyForKeysym(m_keysyms[first + level])) {
            return code;
        }
    }
    return 0;
}

int LinuxKeyListener::Connection::logicalButton(std::uint32_t button) const {
    // Raw events carry the physical button; a left-handed mapping swaps them.
    if (button >= 1 && button <= m_pointerMap.size()) {
        // The map counts from button 1: with {3, 2, 1}, physical button 1 becomes logical button
        // 3.
        return m_pointerMap[button - 1];
    }
    return static_cast<int>(button);
}

// Any request with a reply would do. The server sends replies and events in order, so once this
// reply is read, earlier events are already in the queue.
void LinuxKeyListener::Connection::sync() {
    XcbPtr<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool LinuxKeyListener::Connection::drain(KeyCombinationMatcher& matcher) {
    while (XcbPtr<xcb_generic_event_t> event{xcb_poll_for_event(m_connection)}) {
        // The top bit only marks events sent by another client and is masked off before comparing.
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_GE_GENERIC) {
            handleGenericEvent(*reinterpret_cast<const xcb_ge_generic_event_t*>(event.get()),
                               matcher);
        } else if (type == XCB_MAPPING_NOTIFY) {
            // Handled in queue order, so key presses that follow the change are translated with
            // the reloaded table.
            const auto& notify = *reinterpret_cast<const xcb_mapping_notify_event_t*>(event.get());
            if (notify.request == XCB_MAPPING_KEYBOARD) {
                loadKeyboardMapping();
            } else if (notify.request == XCB_MAPPING_POINTER) {
                loadPointerMapping();
            }
        }
    }
    // The poll returns null for an empty queue and for a broken connection alike; only this test
    // tells them apart.
    return xcb_connection_has_error(m_connection) == 0;
}

void LinuxKeyListener::Connection::handleGenericEvent(const xcb_ge_generic_event_t& event,
                                                      KeyCombinationMatcher& matcher) {
    // Other extensions use generic events too, and their event types may have the same numbers.
    if (event.extension != m_xinputOpcode) {
        return;
    }
    // Key and button raw events share their layout up to the detail.
    const auto& raw = reinterpret_cast<const xcb_input_raw_key_press_event_t&>(event);
    switch (event.event_type) {
        case XCB_INPUT_RAW_KEY_PRESS:
            // The lambda delays the lookup until press knows that the key was up, so auto-repeat
            // costs no translation.
            press(
                m_keyDown, raw.detail, [&] { return virtualKeyOf(raw.detail); }, matcher);
            break;
        case XCB_INPUT_RAW_KEY_RELEASE:
            release(m_keyDown, raw.detail, matcher);
            break;
        case XCB_INPUT_RAW_BUTTON_PRESS:
            press(
                m_buttonDown, raw.detail,
                [&] { return mouseCodeForButton(logicalButton(raw.detail)); }, matcher);
            break;
        case XCB_INPUT_RAW_BUTTON_RELEASE:
            release(m_buttonDown, raw.detail, matcher);
            break;
        default:
            break;
    }
}

LinuxKeyListener::LinuxKeyListener(std::string displayName)
    : m_displayName(std::move(displayName)) {}

LinuxKeyListener::~LinuxKeyListener() = default;

int LinuxKeyListener::init() {
    const std::lock_guard lock(m_mutex);
    // A second connection would lose the record of which keys are down.
    if (m_connection) {
        return kRunning;
    }
    int result = kNoDisplay;
    // On failure this stays null, so the listener remains stopped and init can be tried again.
    m_connection = Connection::open(m_displayName, result);
    return result;
}

void LinuxKeyListener::stop() {
    const std::lock_guard lock(m_mutex);
    m_connection.reset();
    // The releases of keys held now will not be heard, so they would otherwise count as held after
    // the next init.
    m_matcher.resetInput();
}

// Drains everything that is queued but hands out one result, so two combinations pressed between
// polls take two calls.
int LinuxKeyListener::getKeyPressResult() {
    const std::lock_guard lock(m_mutex);
    if (!m_connection) {
        return kNotRunning;
    }
    if (!m_connection->drain(m_matcher)) {
        // Cleaned up before the throw, so later calls answer kNotRunning until init succeeds
        // again. Results recognised but not yet taken are lost.
        m_connection.reset();
        m_matcher.resetInput();
        throw std::runtime_error("the key listener lost its X11 connection");
    }
    return m_matcher.takeResult().value_or(kNothingPressed);
}

void LinuxKeyListener::setKeyboardList(std::vector<KeyCombination> combinations) {
    const std::lock_guard lock(m_mutex);
    if (m_connection) {
        // Keys pressed before now are matched against the list they were
        // pressed under. A broken connection is reported by the next poll.
        m_connection->sync();
        // Results found here stay queued under their old numbers and are returned by later polls.
        // Held keys stay as well, so a Ctrl held across the call counts for the new list.
        m_connection->drain(m_matcher);
    }
    m_matcher.setCombinations(std::move(combinations));
}

// Reads the environment on each call and takes no lock, as no member is touched; the answer is the
// same whether the listener runs or not.
bool LinuxKeyListener::hearsEveryProgram() const {
    return sessionLetsListenersHearEveryProgram(qgetenv("XDG_SESSION_TYPE"),
                                                qgetenv("WAYLAND_DISPLAY"));
}

}  // namespace kelto
