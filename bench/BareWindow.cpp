// The least a Qt Widgets program does to show a window of Kelto's size: the
// reference that Kelto's start is measured against, side by side in one run
// (scripts/bench-kelto). It prints the time from its start to the window's
// first painted frame as the runner does under KELTO_REPORT_FIRST_FRAME,
// then waits to be ended.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include <cstdio>

namespace {

class BareWindow final : public QWidget {
public:
    explicit BareWindow(const QElapsedTimer& sinceStart) : m_sinceStart(sinceStart) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0x02, 0x0B, 0x1F));
        if (!m_reported) {
            m_reported = true;
            std::fprintf(stdout, "first frame after %lld ms\n",
                         static_cast<long long>(m_sinceStart.elapsed()));
            std::fflush(stdout);
        }
    }

private:
    const QElapsedTimer& m_sinceStart;
    bool m_reported = false;
};

}  // namespace

int main(int argc, char** argv) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    BareWindow window(sinceStart);
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    // Kelto's window on a 1920 x 1080 screen.
    window.setFixedSize(1363, 767);
    window.show();
    return QApplication::exec();
}
