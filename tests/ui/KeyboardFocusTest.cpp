#include "ui/KeyboardFocus.h"
#include "ui/widgets/AnimatedListView.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace kelto {
namespace {

// Plain widgets placed by hand: a focusable one is a control.
class KeyboardFocusTest : public ::testing::Test {
protected:
    KeyboardFocusTest() {
        root.setAttribute(Qt::WA_DontShowOnScreen);
        root.resize(1000, 800);
    }

    QWidget* add(const char* name, QRect geometry, QWidget* parent = nullptr, bool control = true) {
        auto* widget = new QWidget(parent ? parent : &root);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        widget->setFocusPolicy(control ? Qt::StrongFocus : Qt::NoFocus);
        named[name] = widget;
        return widget;
    }

    static std::vector<std::string> names(const std::vector<QWidget*>& widgets) {
        std::vector<std::string> out;
        for (const QWidget* w : widgets) {
            out.push_back(w->objectName().toStdString());
        }
        return out;
    }

    QWidget root;
    std::map<std::string, QWidget*> named;
};

// A title row over a left column and a page: the row left to right, then
// the column top to bottom, then the page's rows; items a few pixels off
// their row's line stay in it, hidden and disabled ones and the scroll area
// around a list are passed over while the list's items are reached.
TEST_F(KeyboardFocusTest, TabWalksRowsFromTheTopEachFromTheLeftAndContainersWhereTheyStand) {
    QWidget* title = add("title", {0, 0, 1000, 100}, nullptr, false);
    add("tab-b", {300, 20, 100, 60}, title);
    add("tab-a", {100, 24, 100, 50}, title);  // lower top, still the same row, further left
    QWidget* column = add("column", {0, 100, 200, 700}, nullptr, false);
    add("item-1", {0, 100, 200, 80}, column);
    add("item-0", {0, 0, 200, 80}, column);
    add("item-hidden", {0, 200, 200, 80}, column)->hide();
    add("item-disabled", {0, 300, 200, 80}, column)->setEnabled(false);
    QWidget* page = add("page", {200, 100, 800, 700}, nullptr, false);
    add("slider", {50, 600, 300, 40}, page);
    add("switch", {600, 590, 100, 40}, page);  // a little above the slider: the same row
    std::vector<QWidget*> tiles;
    for (const char* name : {"speed-0", "speed-1", "speed-2"}) {
        auto* tile = new QWidget;
        tile->setObjectName(QString::fromLatin1(name));
        tile->setFocusPolicy(Qt::StrongFocus);
        tile->setFixedSize(100, 100);
        tiles.push_back(tile);
    }
    auto* list = new AnimatedListView(tiles, ListViewAnimationEnum::none, 10, 0, {}, page);
    list->setGeometry(600, 50, 150, 400);
    list->setFocusPolicy(Qt::StrongFocus);  // as a scroll area has by default
    root.show();

    EXPECT_EQ(names(keyboardFocusOrder(&root)),
              (std::vector<std::string>{"tab-a", "tab-b", "item-0", "item-1", "speed-0", "speed-1",
                                        "speed-2", "slider", "switch"}));

    struct Step {
        const char* from;  // nullptr: nothing focused yet
        bool forward;
        const char* to;
    };
    const std::vector<Step> steps = {
        {nullptr, true, "tab-a"},   {nullptr, false, "switch"}, {"tab-b", true, "item-0"},
        {"item-0", false, "tab-b"}, {"switch", true, "tab-a"},  {"tab-a", false, "switch"},
        {"page", true, "tab-a"},  // a widget outside the order: from the start
    };
    for (const Step& step : steps) {
        QWidget* from = step.from ? named.at(step.from) : nullptr;
        QWidget* to = nextKeyboardFocus(&root, from, step.forward);
        ASSERT_NE(to, nullptr) << (step.from ? step.from : "none");
        EXPECT_EQ(to->objectName().toStdString(), step.to)
            << (step.from ? step.from : "none") << (step.forward ? " Tab" : " Shift+Tab");
    }
    QWidget empty;
    EXPECT_EQ(nextKeyboardFocus(&empty, nullptr, true), nullptr);
}

// The arrows within one parent: a grid walks both ways, a column only up
// and down, a row only across; nothing past the edge.
TEST_F(KeyboardFocusTest, ArrowsMoveToTheNearestControlOfTheGroupInTheirDirection) {
    // A 3 x 2 grid, with a label among the tiles that is no control.
    add("a", {0, 0, 100, 100});
    add("b", {120, 0, 100, 100});
    add("c", {240, 0, 100, 100});
    add("d", {0, 120, 100, 100});
    add("e", {120, 120, 100, 100});
    add("label", {240, 120, 100, 100}, nullptr, false);
    QWidget* column = add("column", {500, 0, 200, 600}, nullptr, false);
    add("top", {0, 0, 200, 80}, column);
    add("bottom", {0, 100, 200, 80}, column);
    root.show();

    struct Case {
        const char* from;
        int key;
        const char* to;  // nullptr: no neighbour
    };
    const std::vector<Case> cases = {
        {"a", Qt::Key_Right, "b"},       {"b", Qt::Key_Right, "c"},
        {"c", Qt::Key_Right, nullptr},   {"b", Qt::Key_Left, "a"},
        {"a", Qt::Key_Left, nullptr},    {"a", Qt::Key_Down, "d"},
        {"b", Qt::Key_Down, "e"},        {"e", Qt::Key_Up, "b"},
        {"c", Qt::Key_Down, nullptr},    {"e", Qt::Key_Right, nullptr},  // the label is passed over
        {"top", Qt::Key_Down, "bottom"}, {"bottom", Qt::Key_Up, "top"},
        {"top", Qt::Key_Right, nullptr},  // the grid is another group
        {"a", Qt::Key_Tab, nullptr},
    };
    for (const Case& c : cases) {
        QWidget* to = arrowNeighbour(named[c.from], c.key);
        EXPECT_EQ(to ? to->objectName().toStdString() : std::string("none"), c.to ? c.to : "none")
            << c.from << " key " << c.key;
    }
}

// A page's background fills it and holds no control: the tab bar over the
// middle is read first, then the board below it on the left, not the board
// first as if all stood in the background's row.
TEST_F(KeyboardFocusTest, ABackgroundWithoutControlsTakesNoPartInTheRows) {
    add("background", {0, 0, 1000, 800}, nullptr, false);
    add("tab-bar", {400, 100, 200, 40});
    add("board", {0, 150, 300, 400});
    add("slider", {600, 200, 300, 40});
    root.show();
    EXPECT_EQ(names(keyboardFocusOrder(&root)),
              (std::vector<std::string>{"tab-bar", "board", "slider"}));
}

// A layer laid over a page (a dialog's barrier, the light-off layer): while
// it shows, Tab and the arrows reach only it and what lies above it; hidden,
// the page's controls are back.
TEST_F(KeyboardFocusTest, ALayerOverThePageHidesTheControlsBeneathIt) {
    QWidget* page = add("page", {0, 0, 1000, 800}, nullptr, false);
    add("power", {0, 700, 100, 100});  // beside the page, not under the layer
    add("card-a", {100, 100, 200, 100}, page);
    add("card-b", {400, 100, 200, 100}, page);
    QWidget* layer = add("layer", {0, 0, 1000, 800}, page, false);
    setCoversSiblings(layer);
    add("layer-button", {400, 400, 200, 60}, layer);
    add("back", {0, 120, 60, 60}, page);  // raised above the layer, in the cards' row
    root.show();

    EXPECT_EQ(names(keyboardFocusOrder(&root)),
              (std::vector<std::string>{"back", "layer-button", "power"}));
    EXPECT_EQ(arrowNeighbour(named["back"], Qt::Key_Right), nullptr) << "the cards lie beneath";

    layer->hide();
    EXPECT_EQ(names(keyboardFocusOrder(&root)),
              (std::vector<std::string>{"back", "card-a", "card-b", "power"}));
}

}  // namespace
}  // namespace kelto
