// The shared controls, each sheet showing one control in its states.
#include "Gallery.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/CategoryTabView.h"
#include "ui/widgets/ColorCardTile.h"
#include "ui/widgets/ColorChipRow.h"
#include "ui/widgets/DropdownField.h"
#include "ui/widgets/KeyCapView.h"
#include "ui/widgets/MySlider.h"
#include "ui/widgets/SegmentTabBar.h"
#include "ui/widgets/SwitchButton.h"
#include "ui/widgets/TextInput.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QEnterEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <functional>
#include <vector>

namespace kelto::gallery {
namespace {

// Builds sheets of captioned controls and registers them by name with the gallery. Each sheet
// function lists its cells and hands them to sheet(), which lays them out in a grid and takes the
// controls over as children. Poses do not run while the sheet is being built: sheet() queues them
// on a zero timer, so it returns first and the event loop has to turn before the hovered, pressed
// or focused looks appear. The poses work by sending events straight to a control or by calling it
// directly, and animations are finished after the last of them.
struct Cell {
    QString caption;
    QWidget* control;
    std::function<void(QWidget&)> pose;  // hover, press or focus, once shown
};

// Straight to the widget: a moved cursor would leave the cells hovered before.
void moveTo(QWidget& w, QPoint at) {
    // No button is down in this event, so a control sees a plain hover and not a drag. The global
    // position is derived from the local one, so code reading either finds the same point.
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers before it returns and takes no ownership, which is why the event can live
    // on the stack.
    QApplication::sendEvent(&w, &move);
}

// Sends the enter first and then a move to the middle, as a real pointer would, so controls that
// track the position react as well as those that only watch for entry. A 70 by 36 control is
// entered and moved over at (35, 18).
void hover(QWidget& w) {
    const QPointF centre(w.width() / 2.0, w.height() / 2.0);
    QEnterEvent enter(centre, centre, w.mapToGlobal(centre));
    QApplication::sendEvent(&w, &enter);
    moveTo(w, centre.toPoint());
}

// Only one control of a sheet can hold the focus.
void keyboardFocus(QWidget& w) {
    // The reason reaches the control's focusInEvent, where it can tell keyboard focus from a
    // click. With another reason, a control that marks only keyboard focus would look unfocused.
    w.setFocus(Qt::TabFocusReason);
}

// The cells on the dark panel with their captions; the poses run once the
// sheet is shown (focus needs an active window), then every animation ends.
// Each control carries its cell's index in the "galleryCell" property.
QWidget* sheet(std::vector<Cell> cells, int columns) {
    // The panel has no parent, so whoever receives it owns it, and the captions and controls go
    // with it.
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, style::color(style::kPanel));
    panel->setPalette(palette);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(40);
    grid->setVerticalSpacing(24);
    // The poses are copied out because the cells are gone by the time the timer fires. QPointer
    // turns null if a control is deleted in between, and the loop below then skips it.
    std::vector<std::pair<QPointer<QWidget>, std::function<void(QWidget&)>>> poses;
    // Cells fill the grid row by row: with 3 columns, index 7 lands in row 7 / 3 = 2, column 7 % 3
    // = 1. The column count must therefore not be zero.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        auto* column = new QVBoxLayout;
        auto* caption = new QLabel(cells[i].caption, panel);
        caption->setFont(appFont(13));
        caption->setStyleSheet(QStringLiteral("color: #8a93a6;"));
        column->addWidget(caption);
        // The builders create their controls without a parent; from here on the panel owns them.
        cells[i].control->setParent(panel);
        cells[i].control->setProperty("galleryCell", static_cast<int>(i));
        // The alignment keeps a control at its own size. Without it the layout would stretch the
        // control to the width of its grid column.
        column->addWidget(cells[i].control, 0, Qt::AlignLeft | Qt::AlignTop);
        // Takes up the spare height when a neighbour in the same row is taller, so captions stay
        // level at the top.
        column->addStretch(1);
        grid->addLayout(column, static_cast<int>(i) / columns, static_cast<int>(i) % columns);
        // An empty std::function tests false. It has to be left out here, since calling it later
        // would throw.
        if (cells[i].pose) {
            poses.emplace_back(cells[i].control, cells[i].pose);
        }
    }
    // The panel is the timer's context object, so the callback is dropped if the panel is
    // destroyed before the event loop gets to it. That makes the captured raw pointer valid
    // whenever the callback runs.
    QTimer::singleShot(0, panel, [panel, poses] {
        panel->activateWindow();
        // activateWindow only asks the window system, which may answer later or not at all. This
        // call sets Qt's own active window at once, so a setFocus in the poses below takes effect.
        QApplication::setActiveWindow(panel);
        // Poses run in cell order, so if two of them took the focus, the later cell would keep it.
        for (const auto& [control, pose] : poses) {
            if (control) {
                pose(*control);
            }
        }
        // Has to follow the poses, because a hover or focus change may itself start a transition
        // that would otherwise be caught halfway.
        finishAnimations(*panel);
        panel->update();
    });
    // Nothing else sizes a parentless panel before it is shown, so it is fitted to its layout
    // here, after the last cell is in.
    panel->adjustSize();
    return panel;
}

// The common base for the keys. Fields not set here keep the defaults of KeyCapOptions, and only
// the horizontal padding follows the layout scale; the 6 above and below is fixed.
KeyCapOptions keyCap(const QString& label, bool selected = false) {
    KeyCapOptions o;
    o.label = label;
    o.selected = selected;
    o.fontSize = textSizes(ThreadContext::current()).size18();
    o.padding = QMarginsF(scaleWidth(14), 6, scaleWidth(14), 6);
    return o;
}

// Starts from keyCap() and overrides what differs, so a change to the base reaches the title tabs
// too, except for the padding and font size, which are replaced here.
KeyCapOptions titleTab(const QString& label, bool selected) {
    KeyCapOptions o = keyCap(label, selected);
    o.selectOnly = true;
    o.showBorder = false;
    o.showLimitToast = false;
    o.topLeft = o.topRight = o.bottomLeft = o.bottomRight = 90;
    o.padding = QMarginsF(scaleWidth(25), 2, scaleWidth(25), 4);
    o.normalColour = style::kTransparent;
    o.fontSize = textSizes(ThreadContext::current()).size27();
    return o;
}

QWidget* keyCaps() {
    // keyCap() has no argument for the enabled state, so this one is switched off before the list
    // is built.
    KeyCapOptions disabled = keyCap(QStringLiteral("Ctrl"));
    disabled.enabled = false;
    const QString ctrl = QStringLiteral("Ctrl");
    // The innermost empty braces are the view's callback, left empty, and the last entry of a cell
    // is its pose. Five keys come first, so the title tabs start at index 5, which is row 1,
    // column 2.
    return sheet(
        {{QStringLiteral("key: normal"), new KeyCapView(galleryUi(), keyCap(ctrl), {}), {}},
         {QStringLiteral("key: hover"), new KeyCapView(galleryUi(), keyCap(ctrl), {}), hover},
         {QStringLiteral("key: selected"), new KeyCapView(galleryUi(), keyCap(ctrl, true), {}), {}},
         {QStringLiteral("key: disabled"), new KeyCapView(galleryUi(), disabled, {}), {}},
         {QStringLiteral("key: keyboard focus"),
          new KeyCapView(galleryUi(), keyCap(QStringLiteral("Shift")), {}), keyboardFocus},
         {QStringLiteral("title tab: normal"),
          new KeyCapView(galleryUi(), titleTab(appText(QStringLiteral("subDevices")), false), {}),
          {}},
         {QStringLiteral("title tab: hover"),
          new KeyCapView(galleryUi(), titleTab(appText(QStringLiteral("subDevices")), false), {}),
          hover},
         {QStringLiteral("title tab: selected"),
          new KeyCapView(galleryUi(), titleTab(appText(QStringLiteral("HomePage")), true), {}),
          {}}},
        3);
}

QWidget* dropdownFields() {
    const QStringList languages{QStringLiteral("English"), QStringLiteral("Français"),
                                QStringLiteral("简体中文")};
    // Captures the language list by reference, which holds because the helper is only called
    // before this function returns. The first language is passed as the current text.
    const auto field = [&](QRgb colour, double width) {
        return new DropdownField(galleryUi(), languages[0], languages, {}, scaleWidth(width),
                                 scaleHeight(50), colour);
    };
    return sheet(
        {{QStringLiteral("language: normal"), field(style::kControlFill, 380), {}},
         {QStringLiteral("language: hover"), field(style::kControlFill, 380), hover},
         {QStringLiteral("game mode"), field(style::kAccent, 340), {}},
         {QStringLiteral("keyboard focus"), field(style::kControlFill, 380), keyboardFocus}},
        2);
}

QWidget* switchesAndSegments() {
    const auto toggle = [](bool on) {
        return new SwitchButton(on, {}, scaleWidth(70), scaleHeight(36), scaleHeight(30));
    };
    // The flag picks which of the two segments starts selected.
    const auto segment = [](bool first) {
        return new SegmentTabBar(galleryUi(), scaleWidth(500), scaleHeight(60),
                                 QStringLiteral("singleColor"), QStringLiteral("colorCard"), {},
                                 first);
    };
    return sheet({{QStringLiteral("switch: off"), toggle(false), {}},
                  {QStringLiteral("switch: on"), toggle(true), {}},
                  {QStringLiteral("switch: hover"), toggle(false), hover},
                  {QStringLiteral("switch: keyboard focus"), toggle(true), keyboardFocus},
                  {QStringLiteral("segment: first"), segment(true), {}},
                  {QStringLiteral("segment: second, hover on first"), segment(false),
                   [](QWidget& w) {
                       // hover() leaves the pointer on the middle line between the two segments.
                       hover(w);
                       // A quarter of the width is well inside the first segment: in a bar 500
                       // wide the pointer goes from x = 250 to x = 125. The second segment is the
                       // selected one, so hover and selection show apart.
                       moveTo(w, QPoint(w.width() / 4, w.height() / 2));
                   }}},
                 2);
}

QWidget* categoryTabs() {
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
        // One factory per tab, sized from the tab list so the two stay in step when a tab is
        // added. Each call makes a new label, so the two views never share a page.
        std::vector<CategoryTabView::PageFactory> pages(tabs.size(), [] {
            auto* page = new QLabel(QStringLiteral("page"));
            page->setStyleSheet(QStringLiteral("color: #5a6375;"));
            return page;
        });
        auto* v = new CategoryTabView(galleryUi(), initial, tabs, pages);
        // The scale functions give fractions while a fixed size needs whole pixels, hence the
        // rounding.
        v->setFixedSize(qRound(scaleWidth(1100)), qRound(scaleHeight(260)));
        return v;
    };
    return sheet(
        {{QStringLiteral("starts on scene_scene"), view(QStringLiteral("scene_scene")), {}},
         {QStringLiteral("hover on scene_game"), view(QStringLiteral("scene_time")),
          [](QWidget& w) {
              // The tab inside the view is hovered, not the view itself, and it is found by an
              // object name ending in the tab's key. If that name changes, the search gives null
              // and the cell silently shows no hover.
              if (auto* tab =
                      w.findChild<QWidget*>(QStringLiteral("buildTab-myTabModel-scene_game"))) {
                  hover(*tab);
              }
          }}},
        1);
}

// Also the starting point for the temperature slider, which replaces the icon and turns the shown
// value off.
MySliderOptions brightnessSlider(double value, double min, double max) {
    MySliderOptions o;
    o.width = scaleWidth(320);
    o.height = scaleHeight(20);
    o.value = value;
    o.min = min;
    o.max = max;
    o.minShownFraction = 0.01;
    o.iconPath = QStringLiteral("assets/images/brightness.png");
    return o;
}

QWidget* sliders() {
    const auto slider = [](double value) {
        return new MySlider(galleryUi(), brightnessSlider(value, 10, 100), {}, {});
    };
    // 4200 lies 1500 / 3800, about 39 percent, of the way along the range, so the thumb stands
    // clear of both ends.
    MySliderOptions temperature = brightnessSlider(4200, 2700, 6500);
    temperature.isGradient = true;
    temperature.showValue = false;
    temperature.gradientColors = {0xFFFFB56B, 0xFFCFE3FF};
    temperature.thumbColor = 0xFFFFE0C0;
    temperature.iconPath = QStringLiteral("assets/images/sat.png");
    // Pressed where the thumb stands: the drag look, whatever the drag filter lets through.
    const auto press = [](QWidget& w) {
        // The cast is unchecked, so this pose may only be given to a cell whose control is a
        // MySlider.
        auto& s = static_cast<MySlider&>(w);
        // The track begins after the icon and its gap, so both are added before the thumb position
        // is worked out.
        const double left = scaleWidth(style::kSliderIconSize) + scaleWidth(style::kSliderIconGap);
        const double f = sliderFraction(s.value(), s.minimum(), s.maximum());
        const double radius = scaleHeight(style::kSliderThumbRadius);
        // The thumb's centre stays one radius inside the track at both ends: fraction 0 gives left
        // + radius and fraction 1 gives left + width - radius. For 75 in 10..100, a linear
        // fraction is 65 / 90, about 0.72.
        const double x = left + radius + f * (s.options().width - 2 * radius);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(x, s.height() / 2.0),
                         s.mapToGlobal(QPointF(x, s.height() / 2.0)), Qt::LeftButton,
                         Qt::LeftButton, Qt::NoModifier);
        // No release follows, so the slider stays in its pressed state for the picture.
        QApplication::sendEvent(&s, &down);
    };
    const auto hue = [](double value) {
        return new HueSlider(galleryUi(), scaleWidth(480), scaleHeight(24), value, {}, {});
    };
    return sheet({{QStringLiteral("brightness 10..100 at min"), slider(10), {}},
                  {QStringLiteral("at 60"), slider(60), {}},
                  {QStringLiteral("hover"), slider(60), hover},
                  {QStringLiteral("dragging"), slider(75), press},
                  {QStringLiteral("keyboard focus"), slider(100), keyboardFocus},
                  {QStringLiteral("gradient (temperature)"),
                   new MySlider(galleryUi(), temperature, {}, {}),
                   {}},
                  {QStringLiteral("hue 0"), hue(0), {}},
                  {QStringLiteral("hue 200, hover"), hue(200), hover},
                  {QStringLiteral("hue 300"), hue(300), {}},
                  {QStringLiteral("saturation and brightness"),
                   buildSatBrightnessSliders(galleryUi(), 0.8, 0.45, {}, {}, {}, {}),
                   {}}},
                 2);
}

QWidget* chipRowsAndInputs() {
    // The selected index counts from zero: 1 is the second of three colours and 7 the last of
    // eight.
    const auto row = [](QVector<QRgb> colours, int selected, int max) {
        return new ColorChipRow(galleryUi(), QStringLiteral("color"), std::move(colours), selected,
                                {}, {}, {}, max);
    };
    const QVector<QRgb> eight{0xFFFF3B30, 0xFFFF9500, 0xFFFFCC00, 0xFF34C759,
                              0xFF00C7BE, 0xFF007AFF, 0xFF5856D6, 0xFFAF52DE};
    auto* typed = buildTextInput(galleryUi(), QStringLiteral("colorCardName"), true);
    // The text is set through the inner line edit before the sheet exists, so this input is kept
    // in a variable while the plain one is built in place.
    typed->lineEdit()->setText(QStringLiteral("Evening glow"));
    return sheet(
        {{QStringLiteral("one colour (no remove)"), row({0xFF475DD5}, 0, 1), {}},
         {QStringLiteral("three, second selected"),
          row({0xFFFF3B30, 0xFF34C759, 0xFF007AFF}, 1, 1),
          {}},
         {QStringLiteral("eight (no add), max 4"), row(eight, 7, 4), {}},
         {QStringLiteral("hover on a chip"), row({0xFFFF3B30, 0xFF34C759}, 0, 1),
          [](QWidget& w) {
              // Hovers one chip by its object name, not the row around it. When no chip has that
              // name the cell simply stays unhovered.
              if (auto* chip = w.findChild<QWidget*>(QStringLiteral("colorChip_1"))) {
                  hover(*chip);
              }
          }},
         {QStringLiteral("input: plain, hint"),
          buildTextInput(galleryUi(), QStringLiteral("sceneName")),
          {}},
         {QStringLiteral("input: dark, typed, focused"), typed,
          [](QWidget& w) { static_cast<TextInput&>(w).lineEdit()->setFocus(Qt::TabFocusReason); }}},
        2);
}

QWidget* cardTiles() {
    ColorCardModel own;
    own.id = 51;
    own.name = QStringLiteral("My sunset");
    own.colorRgbList = {{255, 94, 58}, {255, 42, 104}, {120, 40, 200}};
    // Copied from the first card, so it keeps the id 51 and differs only in its name and its
    // single colour.
    ColorCardModel plain = own;
    plain.name = QStringLiteral("One colour");
    plain.colorRgbList = {{71, 93, 213}};
    // Unlike the user cards, this one carries no colours of its own, only an id, a name and a
    // category. The card copied from it below shares the category.
    ColorCardModel forest;
    forest.id = 23;
    forest.name = QStringLiteral("forest");
    forest.classify = QStringLiteral("scene_scene");
    ColorCardModel halloween = forest;
    halloween.id = 43;
    halloween.name = QStringLiteral("halloween");
    const double size = scaleHeight(110);
    const auto tile = [&](const ColorCardModel& card, bool selected) {
        return buildColorCardTile(
            galleryUi(), card,
            {.size = size, .isSelected = selected, .isTappable = true, .showName = true}, {});
    };
    const auto gradient = [](const ColorRgbList& colours) {
        auto* t = new GradientTile(galleryUi(), colours);
        t->setFixedSize(qRound(scaleWidth(200)), qRound(scaleHeight(200)));
        return t;
    };
    return sheet({{QStringLiteral("user card"), tile(own, false), {}},
                  {QStringLiteral("user card: selected"), tile(own, true), {}},
                  {QStringLiteral("user card: hover"), tile(plain, false), hover},
                  {QStringLiteral("built-in"), tile(forest, false), {}},
                  {QStringLiteral("built-in: selected"), tile(halloween, true), {}},
                  {QStringLiteral("built-in: keyboard focus"), tile(forest, false), keyboardFocus},
                  {QStringLiteral("gradient tile"), gradient(own.colorRgbList), {}},
                  {QStringLiteral("gradient tile: one colour"), gradient(plain.colorRgbList), {}}},
                 3);
}

QWidget* animatedLists() {
    // Makes new labels at each call. A widget has only one parent, so two lists cannot be given
    // the same items.
    const auto items = [](int count) {
        std::vector<QWidget*> out;
        for (int i = 0; i < count; ++i) {
            auto* item = new QLabel(QStringLiteral("Item %1").arg(i + 1));
            item->setAlignment(Qt::AlignCenter);
            item->setFixedSize(qRound(scaleWidth(300)), qRound(scaleHeight(60)));
            item->setStyleSheet(
                QStringLiteral("background: #414858; color: white; border-radius: 10px;"));
            out.push_back(item);
        }
        return out;
    };
    const auto list = [&](int count) {
        auto* v = new AnimatedListView(items(count), ListViewAnimationEnum::rightToCenter, 0, 0,
                                       {.itemSpacing = scaleHeight(12)});
        v->setFixedSize(qRound(scaleWidth(420)), qRound(scaleHeight(330)));
        return v;
    };
    // Seven items at three per row make rows of 3, 3 and 1, which shows how an unfilled last row
    // is laid out.
    auto* grid = new AnimatedListView(items(7), ListViewAnimationEnum::none, scaleHeight(12),
                                      scaleWidth(12), {.isGrid = true, .crossAxisCount = 3});
    grid->setFixedSize(qRound(scaleWidth(980)), qRound(scaleHeight(330)));
    // The first list has no pose, so its entry animation is never started and it stays as it was
    // built.
    return sheet({{QStringLiteral("list before its entry animation"), list(4), {}},
                  {QStringLiteral("list mid-entry (40%)"), list(4),
                   [](QWidget& w) {
                       auto& v = static_cast<AnimatedListView&>(w);
                       // Must come before the search below, which only touches animations already
                       // running.
                       v.startAnimation();
                       for (auto* a : v.findChildren<QVariantAnimation*>()) {
                           if (a->state() == QAbstractAnimation::Running) {
                               // Multiplying first keeps the whole-number arithmetic right: 500 *
                               // 4 / 10 is 200, while 4 / 10 on its own would be 0.
                               a->setCurrentTime(a->duration() * 4 / 10);
                               // Holds the list at this point. Left running, the animation would
                               // move on as soon as the event loop turned.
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

// Hands over the functions themselves, so registering builds no widget; a sheet is made when its
// function is called.
void addControlEntries(Gallery& gallery) {
    gallery.add(QStringLiteral("controls-keycap"), keyCaps);
    gallery.add(QStringLiteral("controls-dropdown"), dropdownFields);
    gallery.add(QStringLiteral("controls-switch-segment"), switchesAndSegments);
    gallery.add(QStringLiteral("controls-category-tabs"), categoryTabs);
    gallery.add(QStringLiteral("controls-sliders"), sliders);
    gallery.add(QStringLiteral("controls-chips-input"), chipRowsAndInputs);
    gallery.add(QStringLiteral("controls-card-tiles"), cardTiles);
    gallery.add(QStringLiteral("controls-animated-list"), animatedLists);
}

}  // namespace kelto::gallery
