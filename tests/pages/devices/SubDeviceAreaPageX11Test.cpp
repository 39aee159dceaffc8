// The sub-device area page end to end, in a window of its own (tools/pagewindow)
// with the real device worker and the demo's simulated wireless manager: a lamp
// that the manager's scan found is dragged with the mouse from the bucket onto
// T2, the manager places it, and the page and the lamps show it there.
#include "device/DeviceFrameProtocol.h"
#include "pages/devices/SubDeviceAreaView.h"
#include "pages/devices/SubDeviceAreas.h"
#include "support/AreaBoardShots.h"
#include "support/KeltoSession.h"

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

#include <optional>

namespace kelto {
namespace {

constexpr int kFoundLamp = 2;  // the demo manager's lamp that waits to be placed
constexpr int kT2 = 3;

using test::Board;
using test::boardOf;
using test::drawnIn;

// Pixels of the box's middle that are not the area's own colour.
int iconPixels(const QImage& shot, const QRectF& box, QRgb areaColor) {
    const QRectF middle(box.center() - QPointF(box.height() / 3, box.height() / 3),
                        QSizeF(box.height() * 2 / 3, box.height() * 2 / 3));
    int count = 0;
    const QRect area = middle.toRect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = shot.pixel(x, y);
            count += std::abs(qRed(c) - qRed(areaColor)) + std::abs(qGreen(c) - qGreen(areaColor)) +
                                 std::abs(qBlue(c) - qBlue(areaColor)) >
                             60
                         ? 1
                         : 0;
        }
    }
    return count;
}

bool hasRowOf(const test::KeltoSession& session, int typeId, int deviceIndex) {
    const QString prefix =
        QStringLiteral("SubDeviceAreaPage-row-%1-%2-").arg(typeId).arg(deviceIndex);
    return !session.widgetStartingWith(prefix).isEmpty();
}

double hueOf(const devsim::Rgb& rgb) {
    return QColor(rgb[0], rgb[1], rgb[2]).hsvHueF() * 360;
}

double hueDistance(double a, double b) {
    const double d = std::abs(a - b);
    return std::min(d, 360 - d);
}

// The area whose identification colour is nearest in hue to what a lamp shows.
int nearestArea(const devsim::Rgb& shown) {
    int nearest = -1;
    double best = 360;
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        const ColorRgbModel& c = area.identificationColor;
        const double d = hueDistance(hueOf(shown), QColor(c.r, c.g, c.b).hsvHueF() * 360);
        if (d < best) {
            best = d;
            nearest = area.index;
        }
    }
    return nearest;
}

TEST(SubDeviceAreaPageX11Test, ALampDraggedFromTheBucketOntoT2IsPlacedThere) {
    test::KeltoSession::Options options;
    options.program = QStringLiteral("pagewindow");
    options.programArguments = {QStringLiteral("--page"), QStringLiteral("SubDeviceAreaPage"),
                                QStringLiteral("--only-listed")};
    test::KeltoSession session(QStringLiteral("SubDeviceAreaPageX11Test"), options);
    ASSERT_TRUE(session.start()) << session.errorText().toStdString();
    devsim::DeviceSimulator& manager = session.wirelessManager();

    // The two placed lamps are listed; the found one waits in the bucket.
    std::optional<Board> board;
    QRect waiting;
    ASSERT_TRUE(session.waitFor(
        [&] {
            board = boardOf(session);
            if (!board || !hasRowOf(session, 14, 0) || !hasRowOf(session, 15, 1)) {
                return false;
            }
            waiting = drawnIn(session.grabWindow(), board->bucketIcons());
            return waiting.width() > 20 && waiting.height() > 20;
        },
        20000))
        << session.screenshot(QStringLiteral("00-failed")).toStdString() << " "
        << session.widgetNames().join(u' ').toStdString();
    EXPECT_FALSE(hasRowOf(session, 17, kFoundLamp));
    const QRgb t2 = areaDrawColor(identificationAreaModel(QString()), kT2);
    EXPECT_LT(iconPixels(session.grabWindow(), board->area(kT2), t2), 10) << "T2 is empty";
    session.screenshot(QStringLiteral("01-found-lamp-waits"));

    manager.clearFrames();
    ASSERT_TRUE(session.dragWindowPoints(waiting.center(), board->area(kT2).center().toPoint()));

    // The change goes to the manager, which places the lamp and says so.
    ASSERT_TRUE(session.waitFor(
        [&] { return !manager.framesWithCommand(frame::kChangeArea).empty(); }, 5000))
        << session.screenshot(QStringLiteral("02-no-change")).toStdString();
    const auto& lamp = manager.wirelessManager().subDevices[kFoundLamp];
    const std::vector<int> mac(lamp.mac.begin(), lamp.mac.end());
    EXPECT_EQ(manager.framesWithCommand(frame::kChangeArea)[0].bytes,
              buildChangeAreaFrame(kFoundLamp, kT2, *macAddressOf(mac)));
    EXPECT_TRUE(lamp.bound);
    EXPECT_EQ(lamp.areaIndex, kT2);
    // The page waits for the answer under its loading ring, which closes
    // a little after the success.
    EXPECT_TRUE(session.waitForWidget(QStringLiteral("loadingDialog"), 3000));
    session.screenshot(QStringLiteral("03-waiting"));
    ASSERT_TRUE(session.waitFor(
        [&] { return !session.widgetRect(QStringLiteral("loadingDialog")).has_value(); }, 10000))
        << session.screenshot(QStringLiteral("03-still-waiting")).toStdString();

    // The page lists it and draws it in T2; the bucket is empty.
    ASSERT_TRUE(session.waitFor([&] { return hasRowOf(session, 17, kFoundLamp); }, 10000))
        << session.screenshot(QStringLiteral("04-not-listed")).toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] {
            const QImage shot = session.grabWindow();
            return iconPixels(shot, board->area(kT2), t2) > 100 &&
                   drawnIn(shot, board->bucketIcons()).isEmpty();
        },
        5000))
        << session.screenshot(QStringLiteral("04-not-drawn")).toStdString();
    session.screenshot(QStringLiteral("05-placed-in-t2"));

    // The lamps of one area show its colour: the one in T1 and the one just
    // placed in T2 (the demo's lamp in L1 lights two areas by its segments).
    manager.clearFrames();
    ASSERT_TRUE(session.waitFor(
        [&] {
            for (int index : {0, kFoundLamp}) {
                const auto blocks = manager.colourBlocksOf(index);
                if (blocks.empty() || blocks.back().colours.empty()) {
                    return false;
                }
            }
            return true;
        },
        5000));
    const struct {
        int index;
        int area;
    } lamps[] = {{0, 2}, {kFoundLamp, kT2}};
    for (const auto& l : lamps) {
        const auto colours = manager.colourBlocksOf(l.index).back().colours;
        SCOPED_TRACE(l.index);
        EXPECT_EQ(nearestArea(colours.front()), l.area)
            << int(colours.front()[0]) << "," << int(colours.front()[1]) << ","
            << int(colours.front()[2]);
        for (const devsim::Rgb& c : colours) {
            EXPECT_EQ(c, colours.front()) << "one colour over the whole lamp";
        }
    }
}

}  // namespace
}  // namespace kelto
