// How soon the lights follow the screen: devlink --only-listed --mode sync
// drives one simulated product, the screen changes colour at random moments
// (random phases of the 100 ms capture and the 40 ms frames), and each
// change is timed to the first colour frame on the product's wire that has
// left the old colour. Prints the median, the 95th percentile and the
// extremes in ms.
//   bench_synclatency [--path x11|portal] [--changes N] [--devlink PATH]
// x11: the screen is $DISPLAY's root window (an Xvfb of the bench's own).
// portal: devlink runs as on a Wayland session; the screen is a simulated
// screen cast (screencastsim, beside this program) that the portal
// stand-in shares, on the bus and PipeWire daemon of the environment
// (scripts/test-hosts wayland); a change counts from the moment its first
// frame was queued, as a compositor sends it.
#include "DeviceSimulator.h"
#include "support/ScreenCastHost.h"
#include "support/WiredFrames.h"
#include "support/X11Painter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace kelto {
namespace {

using devsim::DeviceSimulator;

// Pure colours: the mode's colour handling keeps them as they are.
struct Rgb {
    int r, g, b;
};
constexpr Rgb kFirst{255, 0, 0};
constexpr Rgb kSecond{0, 0, 255};

std::int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Runs the event loop until ready() or timeoutMs; whether ready() held.
bool waitFor(const std::function<bool()>& ready, int timeoutMs) {
    const std::int64_t end = nowMs() + timeoutMs;
    while (!ready()) {
        if (nowMs() >= end) {
            return false;
        }
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

void runEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

bool allNear(const std::vector<Rgb>& leds, const Rgb& colour, int tolerance) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(), [&](const Rgb& led) {
        return near(led, colour, tolerance);
    });
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const double rank = p * static_cast<double>(values.size() - 1);
    const auto low = static_cast<std::size_t>(rank);
    const std::size_t high = std::min(low + 1, values.size() - 1);
    return values[low] + (values[high] - values[low]) * (rank - static_cast<double>(low));
}

// The screen whose changes are timed.
class Screen {
public:
    virtual ~Screen() = default;
    virtual bool isReady() const = 0;
    // Shows the colour; the moment it was on the screen (ms, steady clock),
    // or -1.
    virtual std::int64_t show(const Rgb& colour) = 0;
    virtual void prepare(QProcessEnvironment& /*devlink*/) const {}
};

class X11Screen final : public Screen {
public:
    bool isReady() const override { return m_painter.isConnected(); }
    std::int64_t show(const Rgb& colour) override {
        m_painter.paintRoot(colour.r, colour.g, colour.b);  // on the server when it returns
        return nowMs();
    }

private:
    test::X11Painter m_painter;
};

class PortalScreen final : public Screen {
public:
    PortalScreen() {
        test::ScreenCastHost::Options options;
        m_host = std::make_unique<test::ScreenCastHost>(options);
        m_isReady = m_host->start();
        if (!m_isReady) {
            std::fprintf(stderr, "%s\n", qPrintable(m_host->errorText()));
        }
    }
    bool isReady() const override { return m_isReady; }
    std::int64_t show(const Rgb& colour) override {
        const int change = m_host->fill(QColor(colour.r, colour.g, colour.b));
        const std::optional<qint64> queuedAt = m_host->waitQueued(change);
        return change > 0 && queuedAt ? *queuedAt : -1;
    }
    void prepare(QProcessEnvironment& devlink) const override {
        devlink.insert(QStringLiteral("XDG_SESSION_TYPE"), QStringLiteral("wayland"));
    }

private:
    std::unique_ptr<test::ScreenCastHost> m_host;
    bool m_isReady = false;
};

int run(Screen& screen, int changes, const QString& devlinkPath) {
    if (!screen.isReady()) {
        std::fprintf(stderr, "no screen to change\n");
        return 2;
    }
    QTemporaryDir scratch;
    devsim::LedProductProfile bar;
    bar.leftBottomLightNum = 4;
    bar.rightBottomLightNum = 4;
    bar.rightLightNum = 6;
    bar.topLightNum = 10;
    bar.leftLightNum = 6;
    DeviceSimulator sim;
    sim.setLedProduct(bar);
    sim.setLinkPath(scratch.path() + QStringLiteral("/ttyLATENCY0"));
    if (!sim.plug()) {
        std::fprintf(stderr, "no simulated product: %s\n", qPrintable(sim.errorText()));
        return 2;
    }
    screen.show(kFirst);

    QProcess devlink;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELTO_SERIAL_PORTS"), sim.portPath());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), scratch.path() + QStringLiteral("/data"));
    screen.prepare(environment);
    devlink.setProcessEnvironment(environment);
    devlink.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    devlink.setStandardOutputFile(QProcess::nullDevice());
    devlink.start(devlinkPath, {QStringLiteral("--only-listed"), QStringLiteral("--mode"),
                                QStringLiteral("sync"), QStringLiteral("--exit-after"),
                                QString::number(60000 + changes * 2000)});
    if (!devlink.waitForStarted(5000)) {
        std::fprintf(stderr, "devlink did not start: %s\n", qPrintable(devlinkPath));
        return 2;
    }
    const auto lastLeds = [&sim] { return test::newestWiredLeds<Rgb>(sim); };
    if (!waitFor([&] { return allNear(lastLeds(), kFirst, 8); }, 20000)) {
        std::fprintf(stderr, "the product never showed the screen\n");
        return 1;
    }

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> pauseMs(250, 650);
    std::vector<double> latencies;
    Rgb shown = kFirst;
    for (int i = 0; i < changes; ++i) {
        // Settled on the colour before, then a random moment.
        waitFor([&] { return allNear(lastLeds(), shown, 8); }, 5000);
        runEventsFor(pauseMs(random));
        const Rgb next = (i % 2 == 0) ? kSecond : kFirst;
        const std::int64_t changedAt = screen.show(next);
        if (changedAt < 0) {
            std::fprintf(stderr, "change %d was not shown\n", i + 1);
            return 1;
        }
        std::int64_t seenAt = -1;
        const bool seen = waitFor(
            [&] {
                for (const auto& frame : sim.framesWithCommand(test::kWiredColourCommand)) {
                    if (frame.atMs >= changedAt &&
                        !allNear(test::wiredLeds<Rgb>(frame.bytes), shown, 8)) {
                        seenAt = frame.atMs;
                        return true;
                    }
                }
                return false;
            },
            3000);
        if (!seen) {
            std::fprintf(stderr, "change %d never reached the product\n", i + 1);
            return 1;
        }
        latencies.push_back(static_cast<double>(seenAt - changedAt));
        shown = next;
    }
    devlink.terminate();
    devlink.waitForFinished(5000);
    std::printf(
        "screen change to the first changed frame, %d changes: median %.0f ms, p95 %.0f ms, "
        "min %.0f ms, max %.0f ms\n",
        changes, percentile(latencies, 0.5), percentile(latencies, 0.95),
        *std::min_element(latencies.begin(), latencies.end()),
        *std::max_element(latencies.begin(), latencies.end()));
    return 0;
}

}  // namespace
}  // namespace kelto

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int changes = 24;
    QString path = QStringLiteral("x11");
    QString devlink = QCoreApplication::applicationDirPath() + QStringLiteral("/devlink");
    const QStringList arguments = QCoreApplication::arguments();
    for (int i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--changes") && i + 1 < arguments.size()) {
            changes = std::max(2, arguments[++i].toInt());
        } else if (arguments[i] == QLatin1String("--devlink") && i + 1 < arguments.size()) {
            devlink = arguments[++i];
        } else if (arguments[i] == QLatin1String("--path") && i + 1 < arguments.size()) {
            path = arguments[++i];
        }
    }
    std::unique_ptr<kelto::Screen> screen;
    if (path == QLatin1String("portal")) {
        screen = std::make_unique<kelto::PortalScreen>();
    } else {
        screen = std::make_unique<kelto::X11Screen>();
    }
    std::printf("%s path: ", qPrintable(path));
    return kelto::run(*screen, changes, devlink);
}
