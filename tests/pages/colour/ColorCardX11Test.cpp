// Colour cards end to end: Kelto on its own display with the simulated
// light bar, switched to Color Card, a card picked as a user does and one
// made in the editor, kept over a restart.
#include "DeviceSimulator.h"
#include "pages/colour/ColorCardSelectView.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

namespace kelto {
namespace {

// Drives one whole session from outside and judges it by three things: the frames the simulated
// bar received, the choice stored in the user's JSON file and the widgets on screen. The helpers
// read these anew on each call, so the test can poll them while the application works in its own
// time. Control runs from the single colour view to a built-in card, then to a card made in the
// editor, then through a restart. Stages leave values, such as the last frame, that later ones
// compare with, so their order is fixed.
QByteArray lastFrame(const devsim::DeviceSimulator& product) {
    const auto frames = product.framesWithCommand(0x01);
    return frames.empty() ? QByteArray() : frames.back().bytes;
}

// The stored choice of the light bar: {isSingleColorNoColorCard, colorCardId}.
std::optional<std::pair<bool, int>> storedChoice(const test::KeltoSession& session) {
    // A file not yet written or not parsable turns into an empty array step by step, since Qt's
    // JSON getters return empty values for what is absent. The loop then does not run and the
    // caller gets nullopt, which lets waitFor poll before the first save.
    const QJsonArray records =
        QJsonDocument::fromJson(
            session.readUserFile(QStringLiteral("colorCardProductConfig.json")).toUtf8())
            .object()
            .value(QStringLiteral("colorCardProduct"))
            .toArray();
    for (const auto& value : records) {
        const QJsonObject record = value.toObject();
        if (record.value(QStringLiteral("productIdentityID"))
                .toString()
                .startsWith(QLatin1String("0-"))) {
            return std::pair{record.value(QStringLiteral("isSingleColorNoColorCard")).toBool(),
                             record.value(QStringLiteral("colorCardId")).toInt()};
        }
    }
    return std::nullopt;
}

class ColorCardX11Test : public ::testing::Test {
protected:
    // An ASSERT that fails here ends this method alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop the test as well. It is called again after the restart,
    // because the page has to be reached anew.
    void openColourTab() {
        ASSERT_TRUE(session->chooseProduct(QStringLiteral("0-")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("syncMode")));
        ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-parent"), 5000));
    }
    // The ids of the card tiles shown.
    std::set<int> shownCards() const {
        std::set<int> ids;
        const QString prefix = QStringLiteral("ColorPage-colorCard-");
        for (const QString& name : session->widgetNames()) {
            bool isNumber = false;
            // Both conditions are needed: mid() cuts 20 characters from a name whatever they are,
            // so a foreign name could still leave a number. ColorPage-colorCard-27 leaves 27,
            // while ColorPage-colorCardList fails the prefix test.
            const int id = name.mid(prefix.size()).toInt(&isNumber);
            if (name.startsWith(prefix) && isNumber) {
                ids.insert(id);
            }
        }
        return ids;
    }

    std::unique_ptr<test::KeltoSession> session;
};

TEST_F(ColorCardX11Test, APickedCardReachesTheBarAtOnceAndAMadeCardStaysChosenOverARestart) {
    session = std::make_unique<test::KeltoSession>(
        QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    ASSERT_TRUE(session->start()) << session->errorText().toStdString();
    ASSERT_NO_FATAL_FAILURE(openColourTab());
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-_buildColorView-ColorLightView")));
    // The saved colours the first show replays have blended in.
    ASSERT_TRUE(
        session->waitFor([&] { return test::wiredFramesSettled(session->lightBar()); }, 5000));
    session->screenshot(QStringLiteral("00-single-colour"));

    // The switch's right half: Color Card.
    const auto toggle = session->widgetRect(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));
    ASSERT_TRUE(toggle);
    // Three quarters of the width is the middle of the right half: a switch 200 wide starting at
    // 100 is clicked at x 250.
    ASSERT_TRUE(session->clickWindowPoint(
        QPoint(toggle->left() + toggle->width() * 3 / 4, toggle->center().y())));
    ASSERT_TRUE(session->waitForWidget(ColorCardSelectView::kKey, 5000));
    ASSERT_TRUE(session->waitFor([&] { return storedChoice(*session).has_value(); }, 3000));
    EXPECT_FALSE(storedChoice(*session)->first) << "the bar is stored in card mode";
    session->screenshot(QStringLiteral("01-card-select"));

    // A pick: the first frame that changes already shows the card, with
    // its blends (rate 0: nothing is faded in).
    ASSERT_TRUE(
        session->waitFor([&] { return test::wiredFramesSettled(session->lightBar()); }, 5000));
    // Taken after the frames have settled and before they are cleared. Were the list cleared
    // first, before would be empty and a frame of the old picture would already count as changed.
    const QByteArray before = lastFrame(session->lightBar());
    session->lightBar().clearFrames();
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-colorCard-27")));  // four colours
    ASSERT_TRUE(session->waitFor(
        [&] {
            const auto frames = session->lightBar().framesWithCommand(0x01);
            return std::any_of(frames.begin(), frames.end(),
                               [&](const auto& frame) { return frame.bytes != before; });
        },
        5000));
    QTest::qWait(800);  // proves an absence: no later frame blends the card in
    session->screenshot(QStringLiteral("02-card-picked"));
    // Read again after the wait, so that back() is the final picture. If the card were faded in,
    // the first frame unlike before would be a mixture and differ from that last one.
    const auto frames = session->lightBar().framesWithCommand(0x01);
    const auto changed = std::find_if(frames.begin(), frames.end(),
                                      [&](const auto& frame) { return frame.bytes != before; });
    ASSERT_NE(changed, frames.end());
    EXPECT_EQ(changed->bytes, frames.back().bytes) << "the card was blended in over frames";
    const auto leds = test::wiredLeds<std::array<int, 3>>(frames.back().bytes);
    ASSERT_EQ(leds.size(), 36u);
    const std::set<std::array<int, 3>> distinct(leds.begin(), leds.end());
    // Four colours without blends give four distinct values, so six proves that at least two
    // mixtures are on the bar.
    EXPECT_GE(distinct.size(), 6u) << "four colours and their blends";
    const auto dominated = [&](int channel) {
        return std::count_if(leds.begin(), leds.end(), [channel](const auto& led) {
            // The remainder wraps to the other two channels: for channel 2 they are 0 and 1. The
            // comparison is strict, so an LED with equal red and green counts for neither.
            return led[channel] > led[(channel + 1) % 3] && led[channel] > led[(channel + 2) % 3];
        });
    };
    EXPECT_GT(dominated(0), 0) << "pink and yellow";
    EXPECT_GT(dominated(1), 0) << "green";
    EXPECT_GT(dominated(2), 0) << "violet";
    EXPECT_EQ(storedChoice(*session)->second, 27);

    // A card made in the editor, saved and picked.
    const std::set<int> builtIn = shownCards();
    // Down the list to the customize category and its add tile.
    const auto list = session->widgetRect(QStringLiteral("ColorPage-colorCardList"));
    ASSERT_TRUE(list);
    const auto addTileInView = [&] {
        const auto add = session->widgetRect(QStringLiteral("ColorPage-colorCardAddTile"));
        return add && list->contains(*add);
    };
    // The result of the inner wait is ignored because a turn may well end short of the tile; the
    // assertion after the loop decides. Six turns bound the search.
    for (int turn = 0; turn < 6 && !addTileInView(); ++turn) {
        ASSERT_TRUE(session->wheel(list->center(), 10));
        session->waitFor(addTileInView, 1000);
    }
    ASSERT_TRUE(addTileInView());
    session->screenshot(QStringLiteral("03-customize"));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-colorCardAddTile")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorCardDiyPage"), 5000));
    session->waitForStillWindow();  // the picture settles before the screenshot
    session->screenshot(QStringLiteral("04-editor"));
    ASSERT_TRUE(session->click(QStringLiteral("saveButton")));
    int made = -1;
    ASSERT_TRUE(session->waitFor(
        [&] {
            // The set runs in rising order, so made ends as the highest id absent from builtIn. It
            // stays at -1 while there is none, and the condition below keeps the wait going.
            for (const int id : shownCards()) {
                if (!builtIn.count(id)) {
                    made = id;
                }
            }
            return made > 50;
        },
        5000))
        << "the new card's tile";
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-colorCard-%1").arg(made)));
    ASSERT_TRUE(session->waitFor(
        [&] {
            return storedChoice(*session) == std::pair{false, made};
        },
        3000));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-colorCardEdit"), 3000));
    session->screenshot(QStringLiteral("05-made-card-picked"));
    const QByteArray madeFrame = lastFrame(session->lightBar());

    ASSERT_TRUE(session->restartKelto()) << session->errorText().toStdString();
    // Without this the last frame could still be one from before the restart, and the comparison
    // with madeFrame would hold without the bar being driven again.
    session->lightBar().clearFrames();
    ASSERT_NO_FATAL_FAILURE(openColourTab());
    ASSERT_TRUE(session->waitForWidget(ColorCardSelectView::kKey, 5000));
    // Still chosen: its edit button shows, and the bar shows it again.
    EXPECT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-colorCardEdit"), 3000));
    EXPECT_TRUE(session->waitFor([&] { return lastFrame(session->lightBar()) == madeFrame; }, 8000))
        << "the bar does not show the made card again";
    EXPECT_EQ(storedChoice(*session), (std::pair{false, made}));
    session->screenshot(QStringLiteral("06-after-restart"));
}

}  // namespace
}  // namespace kelto
