/*
 * Renders the shared controls in their states onto picture sheets and saves them as PNG files for
 * a person to look at; some tests also check single pixels against the style colours. A test
 * builds its controls without a parent and passes them as cells to writeSheet, which lays them
 * out, shows the sheet, applies the poses, lets the animations finish and grabs the image. Poses
 * send events straight to the widgets, so several cells can look hovered in one picture. The sheet
 * owns the controls and is gone when writeSheet returns, so later checks work from the image and
 * the stored cell offsets.
 */
#include "core/AppConfig.h"
#include "core/i18n/AppLocalizations.h"
#include "shell/ShellStyle.h"
#include "shell/ShellText.h"
#include "shell/base/LayoutScale.h"
#include "shell/widgets/AnimatedListView.h"
#include "shell/widgets/CategoryTabView.h"
#include "shell/widgets/ColorCardTile.h"
#include "shell/widgets/ColorChipRow.h"
#include "shell/widgets/DropdownField.h"
#include "shell/widgets/KeyCapView.h"
#include "shell/widgets/MySlider.h"
#include "shell/widgets/SegmentTabBar.h"
#include "shell/widgets/SwitchButton.h"
#include "shell/widgets/TextInput.h"

#include "shell/support/Animations.h"
#include "support/TestContext.h"

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace kelto {
namespace {

// The pictures of the shared controls in their states, for a person to look
// at: one sheet per control in the build folder's controls-gallery.
class ControlsUiTest : public ::testing::Test {
protected:
    // Prepares what the controls read while they are built: layout scale, picture folder and
    // texts. The test bodies call scaleWidth and scaleHeight directly, so the scale must be
    // settled here, and the screen metrics must be set before the window size is computed from
    // them.
    ControlsUiTest() {
        layoutScaling().setScreenMetrics({1920, 1080, 1.0});
        layoutScaling().computeWindowSize();
        // Changes one entry of a copy and sets it back, so the other folders stay as they were.
        AppPaths paths = appConfig().paths();
        paths.installDirectory = AppConfig::executableDirectory();  // the real pictures
        appConfig().setPaths(paths);
        AppLocalizationsDelegate::install(env.context(), AppLocalizations::supportedLocales()[1]);
        // One level above the test program: if that lies in build/tests, the pictures go to
        // build/controls-gallery.
        m_outDir = QCoreApplication::applicationDirPath() + QStringLiteral("/../controls-gallery");
        QDir().mkpath(m_outDir);
    }

    // The control is a raw pointer to a widget made with new; writeSheet hands it to the sheet,
    // which deletes it, so a test must not use it after that call. An empty pose leaves the
    // control as it is.
    struct Cell {
        QString caption;
        QWidget* control;
        std::function<void(QWidget&)> pose;  // hover, press, focus after showing
    };

    // Lays the cells out on the dark panel, poses them, writes the sheet and
    // returns it for pixel checks.
    QImage writeSheet(const QString& name, std::vector<Cell> cells, int columns = 3) {
        // Lives on the stack, so the end of this function closes the sheet and deletes all
        // controls placed on it.
        QWidget sheet;
        sheet.setObjectName(name);
        sheet.setAutoFillBackground(true);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, style::color(style::kPanel));
        sheet.setPalette(palette);
        auto* grid = new QGridLayout(&sheet);
        grid->setContentsMargins(24, 24, 24, 24);
        grid->setHorizontalSpacing(40);
        grid->setVerticalSpacing(24);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            auto* column = new QVBoxLayout;
            auto* caption = new QLabel(cells[i].caption, &sheet);
            caption->setFont(appFont(13));
            caption->setStyleSheet(QStringLiteral("color: #8a93a6;"));
            column->addWidget(caption);
            // Makes the control a direct child of the sheet, so that its geometry is given in the
            // sheet's coordinates; the offsets stored below depend on that.
            cells[i].control->setParent(&sheet);
            // Without the alignment the layout would stretch the control to the column's width,
            // and pixel probes counted from its scaled size would miss.
            column->addWidget(cells[i].control, 0, Qt::AlignLeft | Qt::AlignTop);
            // Takes up the spare height when a neighbour in the same row is taller, so that
            // caption and control stay together at the top.
            column->addStretch(1);
            // Fills row by row: with three columns, cell 7 goes to row 7 / 3 = 2 and column 7 % 3
            // = 1.
            grid->addLayout(column, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        }
        sheet.show();
        sheet.activateWindow();
        // Keyboard focus takes effect only in an active window, so the poses have to wait for the
        // activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&sheet));
        for (Cell& cell : cells) {
            // Calling an empty std::function throws, and many cells have no pose. The poses run in
            // the order of the cells, so if two of them take the focus, the later one keeps it.
            if (cell.pose) {
                cell.pose(*cell.control);
            }
        }
        // Comes after the poses, which may have set off transitions; a grab in the middle of one
        // would give another picture on each run.
        test::finishAnimations(sheet);
        QApplication::processEvents();
        const QImage image = sheet.grab().toImage();
        EXPECT_TRUE(image.save(m_outDir + QLatin1Char('/') + name + QStringLiteral(".png")));
        // Pixel checks read the controls where they were laid out.
        m_offsets.clear();
        for (const Cell& cell : cells) {
            m_offsets.push_back(cell.control->geometry().topLeft());
        }
        return image;
    }

    // `at` counts from the control's top left corner and `cell` from 0 in the order of the cells.
    // Neither is checked against a range. The sum is right as long as the image has one pixel per
    // widget unit.
    QRgb pixelOf(const QImage& sheet, int cell, QPoint at) const {
        return sheet.pixel(m_offsets[static_cast<std::size_t>(cell)] + at);
    }

    // An enter event alone may not be enough for controls that follow the pointer's position, so a
    // move to the centre comes after it.
    static void hover(QWidget& w) {
        QEnterEvent enter(QPointF(w.width() / 2.0, w.height() / 2.0),
                          QPointF(w.width() / 2.0, w.height() / 2.0),
                          w.mapToGlobal(QPointF(w.width() / 2.0, w.height() / 2.0)));
        QApplication::sendEvent(&w, &enter);
        moveTo(w, QPoint(w.width() / 2, w.height() / 2));
    }
    // Straight to the widget: a moved cursor would leave the cells hovered before.
    static void moveTo(QWidget& w, QPoint at) {
        // No button is given, so the control sees a passing pointer and not a drag.
        QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&w, &move);
    }
    // Passes the reason a Tab key press would give; setFocus() without an argument reports another
    // reason, and a control may draw the two differently.
    static void keyboardFocus(QWidget& w) { w.setFocus(Qt::TabFocusReason); }

    test::TestContext env;
    QString m_outDir;
    std::vector<QPoint> m_offsets;
};

// The common base of the key cells; titleTab starts from it and overrides what differs.
KeyCapOptions cap(const QString& label, bool selected = false) {
    KeyCapOptions o;
    o.label = label;
    o.selected = selected;
    o.fontSize = textSizes().size18();
    o.padding = QMarginsF(scaleWidth(14), 6, scaleWidth(14), 6);
    return o;
}

// The label and the selected state pass through cap(), while padding, font size and normal colour
// are set again here for the larger tab.
KeyCapOptions titleTab(const QString& label, bool selected) {
    KeyCapOptions o = cap(label, selected);
    o.selectOnly = true;
    o.showBorder = false;
    o.showLimitToast = false;
    o.topLeft = o.topRight = o.bottomLeft = o.bottomRight = 90;
    o.padding = QMarginsF(scaleWidth(25), 2, scaleWidth(25), 4);
    o.normalColour = style::kTransparent;
    o.fontSize = textSizes().size27();
    return o;
}

TEST_F(ControlsUiTest, KeyCaps) {
    KeyCapOptions disabled = cap(QStringLiteral("Ctrl"));
    disabled.enabled = false;
    const QImage sheet = writeSheet(
        QStringLiteral("KeyCapView"),
        {{QStringLiteral("key: normal"), new KeyCapView(cap(QStringLiteral("Ctrl")), {}), {}},
         {QStringLiteral("key: hover"), new KeyCapView(cap(QStringLiteral("Ctrl")), {}), hover},
         {QStringLiteral("key: selected"), new KeyCapView(cap(QStringLiteral("Ctrl"), true), {}),
          {}},
         {QStringLiteral("key: disabled"), new KeyCapView(disabled, {}), {}},
         {QStringLiteral("key: keyboard focus"), new KeyCapView(cap(QStringLiteral("Shift")), {}),
          keyboardFocus},
         {QStringLiteral("title tab: normal"),
          new KeyCapView(titleTab(QStringLiteral("Devices"), false), {}), {}},
         {QStringLiteral("title tab: hover"),
          new KeyCapView(titleTab(QStringLiteral("Devices"), false), {}), hover},
         {QStringLiteral("title tab: selected"),
          new KeyCapView(titleTab(QStringLiteral("Home"), true), {}), {}}});
    // Close to the left edge, before the label begins, so the probe meets the cap's fill and not a
    // letter.
    const QPoint inside(8, 12);
    // The numbers are cell positions: 0 is normal, 1 hover, 2 selected. The last check makes sure
    // that the normal cap differs from the hovered one, so the hover pose has really changed
    // something.
    EXPECT_EQ(pixelOf(sheet, 2, inside), style::kAccent);
    EXPECT_EQ(pixelOf(sheet, 1, inside), style::kInactive);
    EXPECT_NE(pixelOf(sheet, 0, inside), style::kInactive);
}

TEST_F(ControlsUiTest, DropdownFields) {
    const QStringList languages{QStringLiteral("English"), QStringLiteral("Français"),
                                QStringLiteral("简体中文")};
    // Takes the width in design units and scales it here, so the cells can state plain numbers
    // such as 380.
    const auto field = [&](QRgb colour, double width) {
        return new DropdownField(languages[0], languages, {}, scaleWidth(width), scaleHeight(50),
                                 colour);
    };
    writeSheet(QStringLiteral("DropdownField"),
               {{QStringLiteral("language: normal"), field(style::kControlFill, 380), {}},
                {QStringLiteral("language: hover"), field(style::kControlFill, 380), hover},
                {QStringLiteral("game mode"), field(style::kAccent, 340), {}},
                {QStringLiteral("keyboard focus"), field(style::kControlFill, 380),
                 keyboardFocus}});

    // The opened list, grabbed on its own: it is a popup window.
    DropdownField open(languages[1], languages, {}, scaleWidth(380), scaleHeight(50));
    open.show();
    open.openMenu();
    // An ASSERT and not an EXPECT, since the lines after it use the menu and would dereference
    // null.
    ASSERT_NE(open.menu(), nullptr);
    // Two and a half row heights down lies in the third entry. The field's value is the second, so
    // the picture shows the hovered and the current row apart.
    moveTo(*open.menu(), QPoint(open.menu()->width() / 2,
                                static_cast<int>(scaleHeight(style::kMenuItemHeight) * 2.5)));
    EXPECT_TRUE(open.menu()->grab().save(m_outDir + QStringLiteral("/DropdownMenu.png")));
}

TEST_F(ControlsUiTest, SwitchesAndTabBars) {
    const auto toggle = [](bool on) {
        return new SwitchButton(on, {}, scaleWidth(70), scaleHeight(36), scaleHeight(30));
    };
    const auto segment = [](bool first) {
        return new SegmentTabBar(scaleWidth(500), scaleHeight(60), QStringLiteral("singleColor"),
                                 QStringLiteral("colorCard"), {}, first);
    };
    const QImage sheet = writeSheet(
        QStringLiteral("SwitchButton_SegmentTabBar"),
        {{QStringLiteral("switch: off"), toggle(false), {}},
         {QStringLiteral("switch: on"), toggle(true), {}},
         {QStringLiteral("switch: hover"), toggle(false), hover},
         {QStringLiteral("switch: keyboard focus"), toggle(true), keyboardFocus},
         {QStringLiteral("segment: first"), segment(true), {}},
         {QStringLiteral("segment: second, hover on first"), segment(false),
          [](QWidget& w) {
              // First the enter event at the centre, then a move to a quarter of the width, which
              // is the middle of the first half. The second segment is the selected one here, so
              // the hover shows on the other.
              hover(w);
              moveTo(w, QPoint(w.width() / 4, w.height() / 2));
          }}},
        2);
    // The switch's height. Half of it is the distance from either end to the centre of the rounded
    // end.
    const int h = static_cast<int>(scaleHeight(36));
    // Both probes look at the end the knob has left: the left one when the switch is on, the right
    // one when it is off. In the middle of the knob they would read its colour and not the
    // track's.
    EXPECT_EQ(pixelOf(sheet, 1, QPoint(h / 2, h / 2)), style::kAccent);
    EXPECT_EQ(pixelOf(sheet, 0, QPoint(static_cast<int>(scaleWidth(70)) - h / 2, h / 2)),
              style::kInactive);
    // Cell 4 has its first segment selected, so a point near the left edge at mid-height must show
    // the accent colour.
    EXPECT_EQ(pixelOf(sheet, 4, QPoint(8, static_cast<int>(scaleHeight(60)) / 2)), style::kAccent);
}

TEST_F(ControlsUiTest, CategoryTabs) {
    const std::vector<MyTabModel> tabs{
        {QStringLiteral("scene_time"), QStringLiteral("assets/images/brightness.png"),
         QStringLiteral("assets/images/brightness.png")},
        {QStringLiteral("scene_scene"), QStringLiteral("assets/images/sat.png"),
         QStringLiteral("assets/images/sat.png")},
        {QStringLiteral("scene_emotion"), QStringLiteral("assets/images/add.png"),
         QStringLiteral("assets/images/add.png")},
        {QStringLiteral("scene_game"), QStringLiteral("assets/images/link_icon.png"),
         QStringLiteral("assets/images/link_icon.png")}};
    const auto view = [&](const QString& initial) {
        // Repeats one factory for each tab, so the view has a page to build whichever tab it
        // starts on.
        std::vector<CategoryTabView::PageFactory> pages(tabs.size(), [] {
            auto* page = new QLabel(QStringLiteral("page"));
            page->setStyleSheet(QStringLiteral("color: #5a6375;"));
            return page;
        });
        auto* v = new CategoryTabView(initial, tabs, pages);
        v->setFixedSize(static_cast<int>(scaleWidth(1100)), static_cast<int>(scaleHeight(260)));
        return v;
    };
    writeSheet(QStringLiteral("CategoryTabView"),
               {{QStringLiteral("starts on scene_scene"), view(QStringLiteral("scene_scene")), {}},
                {QStringLiteral("hover on scene_game"), view(QStringLiteral("scene_time")),
                 [](QWidget& w) {
                     // Looks the tab up by its object name, which ends in the tab's key. If no
                     // child has that name, the pose does nothing and the cell shows the view
                     // without hover.
                     if (auto* tab = w.findChild<QWidget*>(
                             QStringLiteral("buildTab-myTabModel-scene_game"))) {
                         hover(*tab);
                     }
                 }}},
               1);
}

TEST_F(ControlsUiTest, Sliders) {
    // The three numbers are value, minimum and maximum. 10 in 10..100 is the fraction 0, below the
    // minShownFraction of 0.01 set here; 60 is (60 - 10) / 90, about 0.56.
    const auto slider = [](double value, double min, double max) {
        MySliderOptions o;
        o.width = scaleWidth(320);
        o.height = scaleHeight(20);
        o.value = value;
        o.min = min;
        o.max = max;
        o.minShownFraction = 0.01;
        o.iconPath = QStringLiteral("assets/images/brightness.png");
        return new MySlider(o, {}, {});
    };
    MySliderOptions temperature;
    temperature.width = scaleWidth(320);
    temperature.height = scaleHeight(20);
    temperature.min = 2700;
    temperature.max = 6500;
    // (4200 - 2700) / (6500 - 2700) is about 0.39, so the value lies a little left of the middle
    // of the gradient.
    temperature.value = 4200;
    temperature.isGradient = true;
    temperature.showValue = false;
    temperature.gradientColors = {0xFFFFB56B, 0xFFCFE3FF};
    temperature.thumbColor = 0xFFFFE0C0;
    temperature.iconPath = QStringLiteral("assets/images/sat.png");
    const auto press = [this](QWidget& w) {
        env.scheduler().advance(10);  // a drag's first event passes after the filter's gap
        // Holds only for cells that are a MySlider, so this pose must not be given to a hue slider
        // or to the combined widget.
        auto& s = static_cast<MySlider&>(w);
        // The track starts after the icon and its gap, and options().width counts the track alone,
        // so both have to be added to reach a point on it.
        const int left = static_cast<int>(scaleWidth(style::kSliderIconSize) +
                                          scaleWidth(style::kSliderIconGap));
        // The button is pressed and not released, so the slider is still being dragged when the
        // sheet is grabbed. 70% of the track is about 10 + 0.7 * 90 = 73 on a linear scale.
        QTest::mousePress(&s, Qt::LeftButton, Qt::NoModifier,
                          QPoint(left + static_cast<int>(s.options().width * 0.7), s.height() / 2));
    };
    const auto hue = [](double value) {
        return new HueSlider(scaleWidth(480), scaleHeight(24), value, {}, {});
    };
    const QImage sheet = writeSheet(
        QStringLiteral("MySlider_HueSlider"),
        {{QStringLiteral("brightness 10..100 at min"), slider(10, 10, 100), {}},
         {QStringLiteral("at 60"), slider(60, 10, 100), {}},
         {QStringLiteral("hover"), slider(60, 10, 100), hover},
         {QStringLiteral("dragging"), slider(60, 10, 100), press},
         {QStringLiteral("keyboard focus"), slider(100, 10, 100), keyboardFocus},
         {QStringLiteral("gradient (temperature)"), new MySlider(temperature, {}, {}), {}},
         {QStringLiteral("hue 0"), hue(0), {}},
         {QStringLiteral("hue 200, hover"), hue(200), hover},
         {QStringLiteral("hue 300"), hue(300), {}},
         {QStringLiteral("saturation and brightness"),
          buildSatBrightnessSliders(0.8, 0.45, {}, {}, {}, {}), {}}},
        2);
    // The active track left of the thumb, the inactive one right of it.
    const int left = static_cast<int>(scaleWidth(style::kSliderIconSize) +
                                      scaleWidth(style::kSliderIconGap));
    // The sliders are deleted by now and cannot be asked for their height, so it is worked out
    // again: the largest of the three measures, rounded up. Half of it is the row in the middle of
    // the track. A change to the slider's height has to be followed here.
    const int y = static_cast<int>(std::ceil(std::max(
                      {scaleHeight(35.0), scaleHeight(20.0),
                       2 * scaleHeight(style::kSliderThumbRadius) + 8}))) /
                  2;
    const int trackEnd = left + static_cast<int>(scaleWidth(320));
    // Cell 1 stands at 60, about 56% of the track, so 30 from the left end is before the thumb and
    // 30 from the right end is behind it. Cell 0 stands at its minimum, so its right part must be
    // inactive too.
    EXPECT_EQ(pixelOf(sheet, 1, QPoint(left + 30, y)), style::kAccent);
    EXPECT_EQ(pixelOf(sheet, 1, QPoint(trackEnd - 30, y)), style::kInactive);
    EXPECT_EQ(pixelOf(sheet, 0, QPoint(trackEnd - 30, y)), style::kInactive);
}

TEST_F(ControlsUiTest, ColourChipRowsAndTextInputs) {
    // `selected` counts from 0: 1 picks the second of three colours and 7 the last of eight.
    const auto row = [](QVector<QRgb> colours, int selected, int max) {
        return new ColorChipRow(QStringLiteral("color"), std::move(colours), selected, {}, {}, {},
                                max);
    };
    const QVector<QRgb> eight{0xFFFF3B30, 0xFFFF9500, 0xFFFFCC00, 0xFF34C759,
                              0xFF00C7BE, 0xFF007AFF, 0xFF5856D6, 0xFFAF52DE};
    // Both inputs are made ahead of the sheet because the second needs its text set first;
    // writeSheet then takes them over like the other cells.
    auto* lightInput = buildTextInput(QStringLiteral("sceneName"));
    auto* typed = buildTextInput(QStringLiteral("colorCardName"), true);
    typed->lineEdit()->setText(QStringLiteral("Evening glow"));
    writeSheet(QStringLiteral("ColorChipRow_TextInput"),
               {{QStringLiteral("one colour (no remove)"), row({0xFF475DD5}, 0, 1), {}},
                {QStringLiteral("three, second selected"),
                 row({0xFFFF3B30, 0xFF34C759, 0xFF007AFF}, 1, 1), {}},
                {QStringLiteral("eight (no add)"), row(eight, 7, 4), {}},
                {QStringLiteral("hover on a chip"), row({0xFFFF3B30, 0xFF34C759}, 0, 1),
                 [](QWidget& w) {
                     // Chip 1 is the second one, while chip 0 is selected, so the hover shows on a
                     // chip that is not selected. Without such a child the pose does nothing.
                     if (auto* chip = w.findChild<QWidget*>(QStringLiteral("colorChip_1"))) {
                         hover(*chip);
                     }
                 }},
                {QStringLiteral("input: plain, hint"), lightInput, {}},
                {QStringLiteral("input: dark, typed, focused"), typed,
                 [](QWidget& w) {
                     // The focus goes to the line edit inside, where typing happens, and not to
                     // the frame around it. The cast needs the cell to be a TextInput.
                     static_cast<TextInput&>(w).lineEdit()->setFocus(Qt::TabFocusReason);
                 }}},
               2);
}

TEST_F(ControlsUiTest, ColourCardTiles) {
    ColorCardModel own;
    own.id = 51;
    own.name = QStringLiteral("My sunset");
    own.colorRgbList = {{255, 94, 58}, {255, 42, 104}, {120, 40, 200}};
    // Copies made before the changes keep the remaining fields: `plain` has the id 51 of `own`,
    // and `festival` further down has the classify of `builtIn`.
    ColorCardModel plain = own;
    plain.name = QStringLiteral("One colour");
    plain.colorRgbList = {{71, 93, 213}};
    // Gets no colours here, unlike the two user cards, so its tile has to manage with the id and
    // the name.
    ColorCardModel builtIn;
    builtIn.id = 23;
    builtIn.name = QStringLiteral("forest");
    builtIn.classify = QStringLiteral("scene_scene");
    ColorCardModel festival = builtIn;
    festival.id = 43;
    festival.name = QStringLiteral("halloween");
    const double size = scaleHeight(110);
    // Varies just the card and the selection; size and the other flags are the same for all tiles,
    // so the pictures differ by state alone.
    const auto tile = [&](const ColorCardModel& card, bool selected) {
        return buildColorCardTile(size, selected, true, card, true, {});
    };
    auto* gradient = new GradientTile(own.colorRgbList);
    gradient->setFixedSize(static_cast<int>(scaleWidth(200)), static_cast<int>(scaleHeight(200)));
    // A gradient with a single colour has no second stop to run to, an edge case worth a picture
    // beside the three-colour tile.
    auto* single = new GradientTile(plain.colorRgbList);
    single->setFixedSize(static_cast<int>(scaleWidth(200)), static_cast<int>(scaleHeight(200)));
    writeSheet(QStringLiteral("ColorCardTile_GradientTile"),
               {{QStringLiteral("user card"), tile(own, false), {}},
                {QStringLiteral("user card: selected"), tile(own, true), {}},
                {QStringLiteral("user card: hover"), tile(plain, false), hover},
                {QStringLiteral("built-in"), tile(builtIn, false), {}},
                {QStringLiteral("built-in: selected"), tile(festival, true), {}},
                {QStringLiteral("built-in: keyboard focus"), tile(builtIn, false), keyboardFocus},
                {QStringLiteral("gradient tile"), gradient, {}},
                {QStringLiteral("gradient tile: one colour"), single, {}}},
               3);
}

TEST_F(ControlsUiTest, AnimatedLists) {
    // Makes new labels on each call, since a widget can have one parent only and the lists cannot
    // share their items. The texts count from 1.
    const auto items = [](int count) {
        std::vector<QWidget*> out;
        for (int i = 0; i < count; ++i) {
            auto* item = new QLabel(QStringLiteral("Item %1").arg(i + 1));
            item->setAlignment(Qt::AlignCenter);
            item->setFixedSize(static_cast<int>(scaleWidth(300)), static_cast<int>(scaleHeight(60)));
            item->setStyleSheet(QStringLiteral(
                "background: #414858; color: white; border-radius: 10px;"));
            out.push_back(item);
        }
        return out;
    };
    const auto list = [&](int count) {
        auto* v = new AnimatedListView(items(count), ListViewAnimationEnum::rightToCenter, 0, 0,
                                       {.itemSpacing = scaleHeight(12)});
        v->setFixedSize(static_cast<int>(scaleWidth(420)), static_cast<int>(scaleHeight(330)));
        return v;
    };
    // Seven items in rows of three give 3, 3 and 1, so the picture also shows a last row that is
    // not full.
    auto* grid = new AnimatedListView(items(7), ListViewAnimationEnum::none, scaleHeight(12),
                                      scaleWidth(12), {.isGrid = true, .crossAxisCount = 3});
    grid->setFixedSize(static_cast<int>(scaleWidth(980)), static_cast<int>(scaleHeight(330)));
    // Three cells hold the same list at different moments. The first is never started and keeps
    // its initial look, the second is held at 40%, and the third is started and carried to its end
    // when writeSheet finishes the animations.
    writeSheet(QStringLiteral("AnimatedListView"),
               {{QStringLiteral("list before its entry animation"), list(4), {}},
                {QStringLiteral("list mid-entry (40%)"), list(4),
                 [](QWidget& w) {
                     auto& v = static_cast<AnimatedListView&>(w);
                     // Has to come before the search, as the animations are running only once the
                     // entry has started.
                     v.startAnimation();
                     for (auto* a : v.findChildren<QVariantAnimation*>()) {
                         if (a->state() == QAbstractAnimation::Running) {
                             // Multiplies before dividing, since these are whole numbers: 250 ms
                             // gives 1000 / 10 = 100, while 4 / 10 on its own would be 0.
                             a->setCurrentTime(a->duration() * 4 / 10);
                             // Holds the animation at that point, so that time spent on the
                             // remaining cells does not carry it further.
                             a->pause();
                         }
                     }
                 }},
                {QStringLiteral("list after its entry animation"), list(4),
                 [](QWidget& w) { static_cast<AnimatedListView&>(w).startAnimation(); }},
                {QStringLiteral("grid: 7 items, 3 per row"), grid, {}}},
               3);
}

}  // namespace
}  // namespace kelto
