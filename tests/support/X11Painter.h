#pragma once

#include <QImage>

#include <cstdint>
#include <memory>
#include <vector>

namespace kelto::test {

// Paints known colours on the test display ($DISPLAY, or the one given):
// the root window's background and plain windows above it. Every call has reached the server
// when it returns. The destructor takes its windows down and, when it
// painted the root, paints the root black again.
class X11Painter {
public:
    // display: the X display to paint; null means $DISPLAY.
    explicit X11Painter(const char* display = nullptr);
    ~X11Painter();
    X11Painter(const X11Painter&) = delete;
    X11Painter& operator=(const X11Painter&) = delete;

    bool isConnected() const;
    int screenWidth() const;
    int screenHeight() const;

    void paintRoot(int red, int green, int blue);
    // The root's background becomes this picture: screenWidth() x
    // screenHeight() pixels 0x00RRGGBB, row by row.
    void paintRootImage(const std::vector<std::uint32_t>& pixels);
    // A window of that colour over [left, right) x [top, bottom).
    void fillRect(int left, int top, int right, int bottom, int red, int green, int blue);
    // Takes every window of fillRect down.
    void clearWindows();
    // What the display shows now (a null image when it cannot be read).
    QImage grabScreen() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace kelto::test
