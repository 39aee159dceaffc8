// The COLOUR tab end to end with the wireless manager's lamps and the light
// bar, alone and linked: what the lamps and the bar are sent when a page
// opens, the tab shows again or Kelto restarts, next to what the user set
// and what the AutoSave file keeps.
#include "DeviceSimulator.h"
#include "SimFrames.h"
#include "support/ColourPageShows.h"
#include "support/KeltoSession.h"
#include "support/WiredFrames.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kelto {
namespace {

using devsim::Rgb;
using LedKind = std::function<bool(int r, int g, int b)>;

// As the products show them (colour-corrected) and as the file keeps them.
bool isOrangeLed(int r, int g, int b) {
    return r > 150 && g > 25 && g < 150 && g * 3 < r * 2 && b < 50;
}
bool isMagentaLed(int r, int g, int b) {
    return r > 150 && b > 150 && g < 70;
}

bool allAre(const std::vector<Rgb>& leds, const LedKind& kind) {
    return !leds.empty() && std::all_of(leds.begin(), leds.end(),
                                        [&](const Rgb& c) { return kind(c[0], c[1], c[2]); });
}

const QString kAutoSaveFile = QStringLiteral("autoSaveColorConfig.json");

QJsonObject autoSaveRecord(const test::KeltoSession& session) {
    const QJsonArray colors = QJsonDocument::fromJson(session.readUserFile(kAutoSaveFile).toUtf8())
                                  .object()
                                  .value(QStringLiteral("colors"))
                                  .toArray();
    for (const auto& value : colors) {
        if (value.toObject().value(QStringLiteral("id")).toInt(-1) == 0) {
            return value.toObject();
        }
    }
    return {};
}

bool colourListIs(const QJsonArray& list, const LedKind& kind) {
    return !list.isEmpty() && std::all_of(list.begin(), list.end(), [&](const auto& value) {
        const QJsonObject c = value.toObject();
        return kind(c.value(QStringLiteral("r")).toInt(), c.value(QStringLiteral("g")).toInt(),
                    c.value(QStringLiteral("b")).toInt());
    });
}

// Every lamp entry of the AutoSave record, at least count of them, of that kind.
bool storedLampsAre(const test::KeltoSession& session, const LedKind& kind, int count = 2) {
    const QJsonArray lamps =
        autoSaveRecord(session).value(QStringLiteral("subdeviceConfigFileModelList")).toArray();
    return lamps.size() >= count && std::all_of(lamps.begin(), lamps.end(), [&](const auto& lamp) {
               return colourListIs(lamp.toObject().value(QStringLiteral("colorRgbList")).toArray(),
                                   kind);
           });
}

// The light bar's own entry (its identity starts with its type, 0).
bool storedBarIs(const test::KeltoSession& session, const LedKind& kind) {
    const QJsonArray products =
        autoSaveRecord(session).value(QStringLiteral("colorOneProductModelList")).toArray();
    return std::any_of(products.begin(), products.end(), [&](const auto& value) {
        const QJsonObject product = value.toObject();
        return product.value(QStringLiteral("name")).toString().startsWith(QLatin1String("0-")) &&
               colourListIs(product.value(QStringLiteral("topLightList")).toArray(), kind);
    });
}

// A colour's name by its hue, the same for what a product is sent (colour
// corrected) and what the file keeps; "mixed" for a list of several.
std::string walkColourName(int r, int g, int b) {
    const int high = std::max({r, g, b});
    const int low = std::min({r, g, b});
    if (high < 40) {
        return "off";
    }
    if (high - low < high / 4) {
        return "white";
    }
    const QColor colour(r, g, b);
    const int hue = colour.hsvHue();
    if (hue < 10 || hue >= 340) {
        return "red";
    }
    if (hue < 45) {
        return "orange";
    }
    if (hue < 75) {
        return "yellow";
    }
    if (hue < 165) {
        return "green";
    }
    if (hue < 200) {
        return "cyan";
    }
    if (hue < 265) {
        return "blue";
    }
    return "magenta";
}

std::string walkListName(const std::vector<Rgb>& leds) {
    if (leds.empty()) {
        return "-";
    }
    std::string name;
    for (const Rgb& c : leds) {
        const std::string one = walkColourName(c[0], c[1], c[2]);
        if (!name.empty() && one != name) {
            return "mixed";
        }
        name = one;
    }
    return name;
}

std::vector<Rgb> walkJsonColours(const QJsonArray& list) {
    std::vector<Rgb> colours;
    for (const auto& value : list) {
        const QJsonObject c = value.toObject();
        colours.push_back({static_cast<std::uint8_t>(c.value(QStringLiteral("r")).toInt()),
                           static_cast<std::uint8_t>(c.value(QStringLiteral("g")).toInt()),
                           static_cast<std::uint8_t>(c.value(QStringLiteral("b")).toInt())});
    }
    return colours;
}

// One row of the walk: what the bar and each lamp were sent last and what
// the AutoSave record keeps for them.
struct WalkRow {
    std::string step;
    std::string barSent, lamp0Sent, lamp1Sent;
    std::string barStored, lamp0Stored, lamp1Stored;
};

class ColorLampColoursX11Test : public ::testing::Test {
protected:
    void start() { ASSERT_TRUE(test::startColourSession(session)); }

    // Every colour block a lamp was sent since the frames were cleared, and
    // at least one, of that kind.
    bool lampWasOnlySent(int device, const LedKind& kind) {
        const auto blocks = session->wirelessManager().colourBlocksOf(device);
        return !blocks.empty() && std::all_of(blocks.begin(), blocks.end(), [&](const auto& b) {
            return allAre(b.colours, kind);
        });
    }
    bool lampShows(int device, const LedKind& kind, int timeoutMs = 8000) {
        return session->waitFor(
            [&] {
                const auto blocks = session->wirelessManager().colourBlocksOf(device);
                return !blocks.empty() && allAre(blocks.back().colours, kind);
            },
            timeoutMs);
    }
    bool barShows(const LedKind& kind, int timeoutMs = 8000) {
        return session->waitFor([&] { return allAre(session->lightBarLeds(), kind); }, timeoutMs);
    }
    std::string lampText(int device) {
        const auto blocks = session->wirelessManager().colourBlocksOf(device);
        std::string text = std::to_string(blocks.size()) + " blocks";
        for (const auto& block : blocks) {
            if (!block.colours.empty()) {
                const Rgb& c = block.colours.front();
                text += " (" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," +
                        std::to_string(c[2]) + ")";
            }
        }
        return text;
    }
    // The shows' delayed steps logged so far, the first show's two included.
    bool waitForShows(int shows) {
        return session->kelto().waitForErrors(
                   QStringLiteral("colour page: the show's delayed steps are done"), 8000, shows) &&
               session->waitForStillWindow();
    }

    std::string storedLampName(int device) {
        // The demo manager's lamps: 12:34:00:ff:07:09 and on.
        const QString key = QStringLiteral("-18-52-0-255-7-%1").arg(9 + device);
        const QJsonArray lamps = autoSaveRecord(*session)
                                     .value(QStringLiteral("subdeviceConfigFileModelList"))
                                     .toArray();
        for (const auto& lamp : lamps) {
            if (lamp.toObject().value(QStringLiteral("subdeviceId")).toString() == key) {
                return walkListName(walkJsonColours(
                    lamp.toObject().value(QStringLiteral("colorRgbList")).toArray()));
            }
        }
        return "-";
    }
    std::string storedBarName() {
        const QJsonArray products =
            autoSaveRecord(*session).value(QStringLiteral("colorOneProductModelList")).toArray();
        for (const auto& value : products) {
            const QJsonObject product = value.toObject();
            if (product.value(QStringLiteral("name")).toString().startsWith(QLatin1String("0-"))) {
                std::vector<Rgb> all;
                for (const char* area : {"rightBottomLightList", "rightLightList", "topLightList",
                                         "leftLightList", "leftBottomLightList"}) {
                    const auto part = walkJsonColours(product.value(QLatin1String(area)).toArray());
                    all.insert(all.end(), part.begin(), part.end());
                }
                return walkListName(all);
            }
        }
        return "-";
    }
    std::string lampSentName(int device) {
        const auto blocks = session->wirelessManager().colourBlocksOf(device);
        return blocks.empty() ? "-" : walkListName(blocks.back().colours);
    }
    // The row after a step; with agree, each product's light and its stored
    // entry are checked to be the same colour.
    void walkRow(const std::string& step, bool agree, bool withBar) {
        QTest::qWait(800);  // proves an absence: no later send changes the step's colours
        if (withBar) {
            // The bar blends towards what it was sent last.
            session->waitFor([&] { return test::wiredFramesSettled(session->lightBar()); }, 5000);
        }
        WalkRow row{step,
                    withBar ? walkListName(session->lightBarLeds()) : "-",
                    lampSentName(0),
                    lampSentName(1),
                    withBar ? storedBarName() : "-",
                    storedLampName(0),
                    storedLampName(1)};
        session->screenshot(QStringLiteral("%1-%2")
                                .arg(walk.size(), 2, 10, QLatin1Char('0'))
                                .arg(QString::fromStdString(step)));
        if (agree) {
            EXPECT_EQ(row.lamp0Sent, row.lamp0Stored) << step;
            EXPECT_EQ(row.lamp1Sent, row.lamp1Stored) << step;
            if (withBar) {
                EXPECT_EQ(row.barSent, row.barStored) << step;
            }
        }
        std::cout << "walk: " << step << ": bar " << row.barSent << "/" << row.barStored
                  << ", Tesk4 " << row.lamp0Sent << "/" << row.lamp0Stored << ", Screl3M "
                  << row.lamp1Sent << "/" << row.lamp1Stored << std::endl;
        walk.push_back(row);
    }
    // Unplugged until the product list no longer lists it, then plugged
    // until it does again.
    void replug(devsim::DeviceSimulator& product, const QString& row) {
        product.unplug();
        ASSERT_TRUE(session->click(QStringLiteral("SelectProductHelper")));
        ASSERT_TRUE(session->waitFor(
            [&] {
                return session->widgetRect(QStringLiteral("productShowNavigationBar")) &&
                       session->widgetStartingWith(row).isEmpty();
            },
            15000));
        product.clearFrames();
        session->wirelessManager().clearFrames();
        ASSERT_TRUE(product.plug()) << product.errorText().toStdString();
        ASSERT_TRUE(
            session->waitFor([&] { return !session->widgetStartingWith(row).isEmpty(); }, 15000));
    }
    void printWalk(const char* title) {
        std::cout
            << "\n"
            << title
            << "\n| step | bar sent | bar stored | Tesk4 sent | Tesk4 stored | Screl3M sent | "
               "Screl3M stored |\n|---|---|---|---|---|---|---|\n";
        for (const WalkRow& row : walk) {
            std::cout << "| " << row.step << " | " << row.barSent << " | " << row.barStored << " | "
                      << row.lamp0Sent << " | " << row.lamp0Stored << " | " << row.lamp1Sent
                      << " | " << row.lamp1Stored << " |\n";
        }
        std::cout << std::flush;
    }
    // Away to WHITE and back to COLOUR, once in a session.
    void awayAndBack(bool withBar) {
        ASSERT_TRUE(session->click(QStringLiteral("whiteMode")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("WhitePage"), 5000));
        ASSERT_TRUE(session->waitForStillWindow());
        ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-parent"), 5000));
        // The show's replay: the first show logged two.
        ASSERT_TRUE(session->kelto().waitForErrors(
            QStringLiteral("colour page: the saved colours are replayed"), 8000, 3));
        if (withBar) {
            ASSERT_TRUE(session->waitFor(
                [&] { return walkListName(session->lightBarLeds()) == storedBarName(); }, 8000));
        }
    }
    bool waitForLampsSent(int timeoutMs = 15000) {
        return session->waitFor(
            [&] {
                return !session->wirelessManager().colourBlocksOf(0).empty() &&
                       !session->wirelessManager().colourBlocksOf(1).empty();
            },
            timeoutMs);
    }
    // The switch's half: Color (left) or Color Card (right).
    bool tapSwitchHalf(bool card) {
        const auto toggle =
            session->widgetRect(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));
        return toggle &&
               session->clickWindowPoint(QPoint(
                   toggle->left() + toggle->width() * (card ? 3 : 1) / 4, toggle->center().y()));
    }
    bool openTile(int tile, int showsBefore) {
        return session->click(QStringLiteral("ColorPage-productCard-%1").arg(tile)) &&
               session->waitForWidget(QStringLiteral("ColorPage-children"), 3000) &&
               waitForShows(showsBefore + 2);
    }
    bool closeChild() {
        return session->click(QStringLiteral("backButton")) &&
               session->waitFor(
                   [&] { return !session->widgetRect(QStringLiteral("ColorPage-children")); },
                   3000) &&
               session->waitForStillWindow();
    }

    // A hue tapped again until the file holds what the tap saves: a lamp
    // is saved by its address, which comes a few polls after the lamp.
    bool tapHueUntilStored(int hue, const std::function<bool()>& stored) {
        return session->waitFor(
            [&] {
                return session->click(QStringLiteral("ColorPage-_buildColorRect-%1").arg(hue)) &&
                       session->waitForUserFile(
                           kAutoSaveFile, [&](const QString&) { return stored(); }, 1500);
            },
            15000);
    }
    // Color Card with card 27, then Color again: the lamps back on their
    // saved colours (the Tesk4's is tesk4Back).
    void walkCardBothWays(const std::string& tesk4Back, bool withBar) {
        ASSERT_TRUE(tapSwitchHalf(true));
        ASSERT_TRUE(session->click(QStringLiteral("ColorPage-colorCard-27")));
        ASSERT_TRUE(session->waitFor([&] { return lampSentName(0) == "mixed"; }, 8000));
        walkRow("Color Card, card 27", false, withBar);
        ASSERT_TRUE(tapSwitchHalf(false));
        ASSERT_TRUE(session->waitFor([&] { return lampSentName(0) == tesk4Back; }, 8000));
        if (withBar) {
            // The bar's colours follow 500 ms after the lamps'.
            EXPECT_TRUE(session->waitFor(
                [&] { return walkListName(session->lightBarLeds()) == storedBarName(); }, 8000))
                << "the bar keeps showing the card";
        }
        walkRow("Color again", true, withBar);
    }
    // The user's "Walk" configuration (all green) tapped: sent and saved.
    void walkSavedConfiguration(bool withBar) {
        ASSERT_TRUE(session->click(QStringLiteral("ColorConfigComponent-buildBarItem-0")));
        ASSERT_TRUE(session->waitForUserFile(
            kAutoSaveFile, [&](const QString&) { return storedLampName(0) == "green"; }));
        if (withBar) {
            ASSERT_TRUE(
                barShows([](int r, int g, int b) { return walkColourName(r, g, b) == "green"; }));
        }
        walkRow("saved configuration applied", true, withBar);
    }

    // A restart of Kelto, with the frames cleared once the manager has
    // listed its lamps again: Kelto asks their addresses right after the
    // list came, and the tab is opened only then.
    void restartUntilTheLampsAreListed() {
        const std::size_t asked =
            session->wirelessManager().framesWithCommand(devsim::sim::kQueryMac).size();
        ASSERT_TRUE(session->restartKelto()) << session->errorText().toStdString();
        ASSERT_TRUE(session->waitFor(
            [&] {
                return session->wirelessManager()
                           .framesWithCommand(devsim::sim::kQueryMac)
                           .size() >= asked + 2;
            },
            15000));
        session->wirelessManager().clearFrames();
        session->lightBar().clearFrames();
    }

    std::unique_ptr<test::KeltoSession> session;
    std::vector<WalkRow> walk;
};

TEST_F(ColorLampColoursX11Test, ALampsOwnPageKeepsTheColourTheLampHas) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("10-")));
    ASSERT_TRUE(waitForShows(2));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-buildWirelessProductsAllSelect")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-30")));
    ASSERT_TRUE(lampShows(0, isOrangeLed) && lampShows(1, isOrangeLed)) << lampText(0);
    ASSERT_TRUE(session->waitForUserFile(kAutoSaveFile, [&](const QString&) {
        return storedLampsAre(*session, isOrangeLed);
    })) << session->readUserFile(kAutoSaveFile).toStdString();
    session->screenshot(QStringLiteral("01-lamps-orange"));

    // The Tesk4's tile: its page shows the lamp as it is and sends nothing else.
    session->wirelessManager().clearFrames();
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-productCard-0")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-children"), 3000));
    ASSERT_TRUE(waitForShows(4));
    QTest::qWait(600);  // proves an absence: no later send recolours the lamp
    session->screenshot(QStringLiteral("02-lamp-page"));
    const auto sentSinceTheTap = [&](int device) {
        return session->wirelessManager().colourBlocksOf(device).empty() ||
               lampWasOnlySent(device, isOrangeLed);
    };
    EXPECT_TRUE(sentSinceTheTap(0)) << lampText(0);
    EXPECT_TRUE(sentSinceTheTap(1)) << lampText(1);
    EXPECT_TRUE(storedLampsAre(*session, isOrangeLed));

    // Back on the tiles, the lamps still orange.
    ASSERT_TRUE(session->click(QStringLiteral("backButton")));
    ASSERT_TRUE(session->waitFor(
        [&] { return !session->widgetRect(QStringLiteral("ColorPage-children")); }, 3000));
    QTest::qWait(600);  // proves an absence, as above
    EXPECT_TRUE(sentSinceTheTap(0)) << lampText(0);
    EXPECT_TRUE(sentSinceTheTap(1)) << lampText(1);
}

TEST_F(ColorLampColoursX11Test, LinkedARestartGivesTheLampsTheirOwnColourAndTheBarItsOwn) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("999999")));
    ASSERT_TRUE(waitForShows(2));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-buildAllProductsAllSelect")));
    // Tapped again until both lamps are saved: a lamp is saved by its
    // address, which the manager reports a few polls after it is found.
    ASSERT_TRUE(tapHueUntilStored(300, [&] { return storedLampsAre(*session, isMagentaLed); }))
        << session->readUserFile(kAutoSaveFile).toStdString();
    ASSERT_TRUE(barShows(isMagentaLed));
    ASSERT_TRUE(lampShows(0, isMagentaLed) && lampShows(1, isMagentaLed)) << lampText(0);
    session->screenshot(QStringLiteral("01-all-magenta"));

    // The bar's own page: every cell orange, the lamps left as they are.
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-productCard-0")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-children"), 3000));
    ASSERT_TRUE(waitForShows(4));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorView-ElevatedButton")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-30")));
    ASSERT_TRUE(barShows(isOrangeLed));
    ASSERT_TRUE(session->waitForUserFile(
        kAutoSaveFile, [&](const QString&) { return storedBarIs(*session, isOrangeLed); }));
    session->screenshot(QStringLiteral("02-bar-orange"));
    ASSERT_TRUE(session->click(QStringLiteral("backButton")));
    ASSERT_TRUE(session->waitFor(
        [&] { return !session->widgetRect(QStringLiteral("ColorPage-children")); }, 3000));
    EXPECT_TRUE(storedLampsAre(*session, isMagentaLed));
    // The group's own lists stay the group's: only the bar's entry changed.
    EXPECT_TRUE(colourListIs(
        autoSaveRecord(*session).value(QStringLiteral("topLightList")).toArray(), isMagentaLed))
        << session->readUserFile(kAutoSaveFile).toStdString();

    ASSERT_NO_FATAL_FAILURE(restartUntilTheLampsAreListed());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("999999")));
    ASSERT_TRUE(waitForShows(2));
    EXPECT_TRUE(barShows(isOrangeLed));
    // The lamps get their colours once the manager has reported them.
    EXPECT_TRUE(session->waitFor(
        [&] {
            return !session->wirelessManager().colourBlocksOf(0).empty() &&
                   !session->wirelessManager().colourBlocksOf(1).empty();
        },
        15000));
    QTest::qWait(800);  // proves an absence: no later send recolours the lamps
    session->screenshot(QStringLiteral("03-after-restart"));
    EXPECT_TRUE(lampWasOnlySent(0, isMagentaLed)) << lampText(0);
    EXPECT_TRUE(lampWasOnlySent(1, isMagentaLed)) << lampText(1);
    EXPECT_TRUE(allAre(session->lightBarLeds(), isOrangeLed));
}

// WHITE sends its frame half a second after its show: back on COLOUR before
// then, the lamps got their colours at the replay and then white over them
// (natural white reads as orange), while their entries kept their colours.
TEST_F(ColorLampColoursX11Test, ColourShownBeforeWhiteSentItsFrameKeepsTheLampsColours) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("10-")));
    ASSERT_TRUE(waitForShows(2));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-buildWirelessProductsAllSelect")));
    ASSERT_TRUE(tapHueUntilStored(
        0, [&] { return storedLampName(0) == "red" && storedLampName(1) == "red"; }));

    ASSERT_TRUE(session->click(QStringLiteral("whiteMode")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("WhitePage"), 5000));
    ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
    ASSERT_TRUE(session->kelto().waitForErrors(
        QStringLiteral("colour page: the saved colours are replayed"), 8000, 3));
    QTest::qWait(1500);  // proves an absence: past WHITE's half second
    EXPECT_EQ(lampSentName(0), "red");
    EXPECT_EQ(lampSentName(1), "red");
    EXPECT_EQ(storedLampName(0), "red");
}

TEST_F(ColorLampColoursX11Test, ABarInCardModeGetsItsCardWhenTheTabShowsAgain) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("0-")));
    ASSERT_TRUE(waitForShows(2));
    const auto toggle = session->widgetRect(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));
    ASSERT_TRUE(toggle);
    ASSERT_TRUE(session->clickWindowPoint(
        QPoint(toggle->left() + toggle->width() * 3 / 4, toggle->center().y())));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-colorCard-27")));  // four colours
    std::vector<Rgb> card;
    ASSERT_TRUE(session->waitFor(
        [&] {
            card = session->lightBarLeds();
            return test::wiredFramesSettled(session->lightBar()) &&
                   std::count_if(card.begin(), card.end(),
                                 [](const Rgb& c) { return c[1] > c[0] && c[1] > c[2]; }) > 0;
        },
        8000))
        << "the card's green never reached the bar";
    session->screenshot(QStringLiteral("01-card"));

    const std::pair<const char*, const char*> tabs[] = {{"whiteMode", "WhitePage"},
                                                        {"syncMode", "SyncPage"}};
    for (const auto& [away, page] : tabs) {
        SCOPED_TRACE(away);
        ASSERT_TRUE(session->click(QString::fromLatin1(away)));
        ASSERT_TRUE(session->waitForWidget(QString::fromLatin1(page), 5000));
        ASSERT_TRUE(session->waitFor([&] { return session->lightBarLeds() != card; }, 8000))
            << "the other tab did not recolour the bar";
        session->waitForStillWindow();  // the tab's slide, before the tap back
        ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
        ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-colorCard-27"), 5000));
        const bool back = session->waitFor(
            [&] {
                return test::wiredFramesSettled(session->lightBar()) &&
                       session->lightBarLeds() == card;
            },
            8000);
        session->screenshot(QStringLiteral("02-back-from-") + QString::fromLatin1(away));
        EXPECT_TRUE(back) << "the bar did not get its card back";
    }

    // From AmbientSync again, the bar plugged in again on the way.
    ASSERT_TRUE(session->click(QStringLiteral("syncMode")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("SyncPage"), 5000));
    ASSERT_NO_FATAL_FAILURE(replug(session->lightBar(), QStringLiteral("0-")));
    ASSERT_TRUE(session->chooseProduct(QStringLiteral("0-")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("syncMode")));
    ASSERT_TRUE(session->waitFor([&] { return !session->lightBarLeds().empty(); }, 8000));
    session->waitForStillWindow();
    ASSERT_TRUE(session->click(QStringLiteral("colorMode")));
    ASSERT_TRUE(session->waitForWidget(QStringLiteral("ColorPage-colorCard-27"), 5000));
    const bool replugged = session->waitFor(
        [&] {
            return test::wiredFramesSettled(session->lightBar()) && session->lightBarLeds() == card;
        },
        8000);
    session->screenshot(QStringLiteral("03-back-after-a-replug"));
    EXPECT_TRUE(replugged) << "the re-plugged bar did not get its card back";
}

}  // namespace
}  // namespace kelto

namespace kelto {
namespace {

// A saved configuration of the user's file: every list green, no entries of
// its own for the products.
QByteArray walkConfigurations() {
    const QByteArray green = R"([{"r":0,"g":255,"b":0}])";
    QByteArray record = R"({"id":11,"name":"Walk")";
    for (const char* area : {"rightBottomLightList", "rightLightList", "topLightList",
                             "leftLightList", "leftBottomLightList", "exeCenterBottomLightList"}) {
        record += ",\"" + QByteArray(area) + "\":" + green;
    }
    record += R"(,"colorOneProductModelList":[],"subdeviceConfigFileModelList":[]})";
    return R"({"colors":[)" + record + "]}";
}

TEST_F(ColorLampColoursX11Test, WalkTheManagersLampsThroughEveryWayColoursAreApplied) {
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("colorConfig.json"), walkConfigurations()}};
    ASSERT_TRUE(test::startColourSession(session, options));
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("10-")));
    ASSERT_TRUE(waitForShows(2));
    walkRow("first show", false, false);

    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-buildWirelessProductsAllSelect")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-30")));
    ASSERT_TRUE(session->waitForUserFile(
        kAutoSaveFile, [&](const QString&) { return storedLampsAre(*session, isOrangeLed); }));
    walkRow("Select All, orange", true, false);

    ASSERT_TRUE(openTile(0, 2));
    walkRow("Tesk4 page opened", true, false);
    ASSERT_TRUE(tapHueUntilStored(0, [&] { return storedLampName(0) == "red"; }));
    walkRow("Tesk4 page, red", true, false);
    ASSERT_TRUE(closeChild());
    walkRow("Tesk4 page closed", true, false);

    ASSERT_NO_FATAL_FAILURE(awayAndBack(false));
    walkRow("White tab, then COLOUR again", true, false);

    ASSERT_NO_FATAL_FAILURE(walkCardBothWays("red", false));
    ASSERT_NO_FATAL_FAILURE(walkSavedConfiguration(false));

    ASSERT_TRUE(session->restartKelto()) << session->errorText().toStdString();
    session->wirelessManager().clearFrames();
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("10-")));
    ASSERT_TRUE(waitForLampsSent());
    walkRow("restart", true, false);

    ASSERT_NO_FATAL_FAILURE(replug(session->wirelessManager(), QStringLiteral("10-")));
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("10-")));
    ASSERT_TRUE(waitForLampsSent());
    walkRow("re-plug", true, false);
    printWalk("The manager alone");
}

TEST_F(ColorLampColoursX11Test, WalkTheLinkedLampsAndBarThroughEveryWayColoursAreApplied) {
    test::KeltoSession::Options options;
    options.userFiles = {{QStringLiteral("colorConfig.json"), walkConfigurations()}};
    ASSERT_TRUE(test::startColourSession(session, options));
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("999999")));
    ASSERT_TRUE(waitForShows(2));
    walkRow("first show", false, true);

    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-buildAllProductsAllSelect")));
    ASSERT_TRUE(tapHueUntilStored(300, [&] { return storedLampsAre(*session, isMagentaLed); }));
    ASSERT_TRUE(barShows(isMagentaLed));
    walkRow("Select All, magenta", true, true);

    ASSERT_TRUE(openTile(0, 2));
    walkRow("bar page opened", true, true);
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorView-ElevatedButton")));
    ASSERT_TRUE(session->click(QStringLiteral("ColorPage-_buildColorRect-30")));
    ASSERT_TRUE(barShows(isOrangeLed));
    ASSERT_TRUE(session->waitForUserFile(
        kAutoSaveFile, [&](const QString&) { return storedBarName() == "orange"; }));
    walkRow("bar page, orange", true, true);
    ASSERT_TRUE(closeChild());
    walkRow("bar page closed", true, true);

    ASSERT_TRUE(openTile(2, 4));
    walkRow("Screl3M page opened", true, true);
    ASSERT_TRUE(tapHueUntilStored(120, [&] { return storedLampName(1) == "green"; }));
    walkRow("Screl3M page, green", true, true);
    ASSERT_TRUE(closeChild());
    walkRow("Screl3M page closed", true, true);

    ASSERT_NO_FATAL_FAILURE(awayAndBack(true));
    walkRow("White tab, then COLOUR again", true, true);

    ASSERT_NO_FATAL_FAILURE(walkCardBothWays("magenta", true));
    ASSERT_NO_FATAL_FAILURE(walkSavedConfiguration(true));

    ASSERT_NO_FATAL_FAILURE(restartUntilTheLampsAreListed());
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("999999")));
    ASSERT_TRUE(waitForLampsSent());
    ASSERT_TRUE(barShows([](int, int, int) { return true; }));
    walkRow("restart", true, true);

    ASSERT_NO_FATAL_FAILURE(replug(session->lightBar(), QStringLiteral("0-")));
    ASSERT_TRUE(test::openColourTabWith(*session, QStringLiteral("999999")));
    ASSERT_TRUE(barShows([](int, int, int) { return true; }, 15000));
    walkRow("bar re-plugged", true, true);
    printWalk("Linked: the bar and the manager");
}

}  // namespace
}  // namespace kelto
