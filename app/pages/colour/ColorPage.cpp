/*
 * Lays out and refreshes one colour page: its widgets are built once in the constructor and
 * afterwards only shown, hidden, filled and moved. User actions go from the widgets into
 * ColorPageState and its helper, while the state and the saved-colour component reach back through
 * callbacks installed here for toasts, dialogs and child pages. In updatePage the state is rebuilt
 * first, then contents and visibility follow from it, and place comes last because its arithmetic
 * reads sizes and hidden flags. A resize runs place alone.
 */
#include "pages/colour/ColorPage.h"

#include "core/ProductCatalogue.h"
#include "core/ProductColorAreas.h"
#include "core/config/DeviceConfigStores.h"
#include "pages/colour/ColorCardSelectView.h"
#include "pages/colour/ColorConfigListView.h"
#include "pages/colour/ColorLightView.h"
#include "pages/colour/ColorProductViews.h"
#include "pages/colour/HsvColorPanel.h"
#include "pages/colour/OperatedWirelessDeviceView.h"
#include "ui/AppText.h"
#include "ui/NumberedNames.h"
#include "ui/Style.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/PageNavigator.h"
#include "ui/base/RouteStack.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/AnimatedListView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/InputDialogCard.h"
#include "ui/widgets/ProductCard.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/RoundTextButton.h"
#include "ui/widgets/SegmentTabBar.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {

using View = ColorPageState::View;

// Design sizes of the views.
constexpr double kSwitchWidth = 380;        // w
// The letter behind a size names the axis it is scaled on: w goes through scaleWidth, h through
// scaleHeight. Mixing them up shifts a view as soon as the window's proportions differ from the
// design's.
constexpr double kSwitchHeight = 50;        // h
constexpr double kSwitchTop = 150;          // h, below the home page's top bar
constexpr double kOutlineTop = 260;         // h
constexpr double kOutlineTopLong = 200;     // h
constexpr double kNoSidesDrop = 100;        // h
// Measured upwards from the outline's bottom edge to the button's top edge, so a larger number
// puts the button higher.
constexpr double kSelectAllRise = 250;      // h, into the outline
constexpr double kSelectAllRiseLong = 130;  // h
// Used as a negative rise: the button then starts 10 below the outline's bottom edge instead of
// inside it.
constexpr double kSelectAllDrop = 10;       // h
constexpr double kSelectAllFont = 21;
constexpr double kCardSize = 180;          // w
constexpr double kCardPicture = 110;       // w
constexpr double kCardGap = 90;            // w
constexpr double kColourListHeight = 200;  // h
constexpr int kCardsPerRow = 4;
constexpr double kViewsGap = 110;              // w, between the outline and the picker
// Narrower because the saved colours' column already takes width from the views.
constexpr double kViewsGapBesideConfigs = 50;  // w, the same beside the saved colours
constexpr double kPickerBelowList = 60;        // h
constexpr double kPickerMinGap = 20;           // h, when the page is short of room
constexpr double kBackgroundWidth = 1600;
constexpr double kBackgroundHeight = 1080;
// The saved configurations: a column at the right, its buttons above it.
constexpr double kConfigRightMargin = 30;  // w
constexpr double kConfigViewsGap = 20;     // w, between the views and the column
constexpr double kConfigButtonsTop = 150;  // h, level with the switch
constexpr double kConfigListTop = 260;     // h
constexpr double kCardSelectLeft = 160;    // w
constexpr double kCardSelectTop = 160;     // h
constexpr double kPageBottomMargin = 60;   // h, below the operated device's LEDs

// Gives wired tiles, wireless tiles and the two half cards the same measurements; only selection,
// picture, name and tap action differ.
ProductCardOptions cardOptions(bool selected, ProductImageSource picture, QString name,
                               std::function<void()> onTap) {
    ProductCardOptions options;
    options.isSelected = selected;
    options.picture = std::move(picture);
    options.name = std::move(name);
    options.onTap = std::move(onTap);
    // Width and height both use scaleWidth, which keeps the tile square whatever the window's
    // proportions; the picture inside follows the same rule.
    options.size = QSizeF(scaleWidth(kCardSize), scaleWidth(kCardSize));
    options.pictureSize = QSizeF(scaleWidth(kCardPicture), scaleWidth(kCardPicture));
    return options;
}

}  // namespace

// Every view is created here, including those the current product does not need, so updatePage can
// switch between them without building anything but product tiles. The views are children of
// m_view, and Qt deletes them with it.
ColorPage::ColorPage(ColorPageEnum pageMode, const QVariantMap& arguments, QWidget* parent)
    : StatefulPage(std::make_unique<ColorPageState>(pageMode, arguments, ThreadContext::current()),
                   parent) {
    ColorPageState& s = state();
    setObjectName(s.pageKey());
    m_view = new QWidget(content());
    m_plainBackground = new QWidget(m_view);
    // A plain child widget lets its parent show through; the palette colour set below is painted
    // only with this flag on.
    m_plainBackground->setAutoFillBackground(true);
    QPalette palette = m_plainBackground->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(style::kPanel));
    m_plainBackground->setPalette(palette);
    m_background =
        new QvImageView(ui(), ImageSourceType::asset, kBackgroundPicture,
                        QSizeF(scaleWidth(kBackgroundWidth), scaleHeight(kBackgroundHeight)),
                        ImageFit::contain, m_view);
    m_background->setObjectName(QStringLiteral("ColorPage-_buildBackground"));

    // The callback's flag is true for the first segment, single colour, and false for the colour
    // cards. updatePage sets the same segment back from the state, so the state decides which half
    // is lit.
    m_switch = new SegmentTabBar(
        ui(), scaleWidth(kSwitchWidth), scaleHeight(kSwitchHeight), QStringLiteral("singleColor"),
        QStringLiteral("colorCard"), [this](bool single) { state().switchColorMode(single); }, true,
        m_view);
    m_switch->setObjectName(QStringLiteral("ColorPage-buildSingleColorCardSwitch"));

    m_outline = new ColorLightView(ui(), m_view);
    m_outline->setObjectName(QStringLiteral("ColorPage-_buildColorView-ColorLightView"));
    // Only the cell's index is passed on; the state works out the new selection itself and the
    // view's second argument is ignored.
    m_outline->setOnClick([this](int index, bool) { state().tapCell(index); });

    m_cellSelectAll =
        buildRoundTextButton(kSelectAllFont, appText(QStringLiteral("allSelect")),
                             QStringLiteral("ColorPage-_buildColorView-ElevatedButton"),
                             kSelectAllOffColor, [this] { state().tapCellSelectAll(); });
    // Parented to m_view and not to the outline, so the button has page coordinates and its own
    // visibility, and can also stand beside the two half cards.
    m_cellSelectAll->setParent(m_view);

    m_halvesRow = new QWidget(m_view);
    m_halvesRow->setObjectName(QStringLiteral("ColorPage-buildNolvaTesk2UsbColorView"));
    // Card 0 taps tile 1 and card 1 taps tile 0. updateOneKelto uses the same swap when it reads
    // the selection, so both places must change together or a tap would light the other card.
    for (int i = 0; i < 2; ++i) {
        const int tile = i == 0 ? 1 : 0;  // the first card stands for the upper half
        m_halves[static_cast<std::size_t>(i)] = new ProductCard(
            ui(), cardOptions(false, {}, {}, [this, tile] { state().tapHalf(tile); }), m_halvesRow);
        m_halves[static_cast<std::size_t>(i)]->setObjectName(
            QStringLiteral("ColorPage-halfCard-%1").arg(i));
    }

    // Holds the product tiles only. The select-all button below is a sibling, which is why
    // updatePage has to show and hide the two separately.
    m_listArea = new QWidget(m_view);
    m_listArea->setObjectName(QStringLiteral("ColorPage-_buildColorView"));
    m_listSelectAll =
        buildRoundTextButton(kSelectAllFont, appText(QStringLiteral("allSelect")), QString(),
                             kSelectAllOffColor, [this] { state().tapListSelectAll(); });
    m_listSelectAll->setParent(m_view);

    // The panel works on the helper's own HSV component, so the hue, saturation and brightness it
    // shows are the ones the helper's colour changes read.
    m_hsv = new HsvColorPanel(ui(), s.helper().hsvColorComponent, m_view);
    m_cardSelect = new ColorCardSelectView(s, m_view);
    m_device = new OperatedWirelessDeviceView(ui(), s.context().service<SubdeviceConfigFileProxy>(),
                                              s.helper().wirelessColorComponent, m_view);

    ColorConfigComponent& configs = s.helper().colorConfigComponent;
    m_configList = new ColorConfigListView(ui(), configs, m_view);
    m_configButtons = new ColorConfigButtons(ui(), configs, m_view);
    // The hooks use m_configList when they run, so the list has to exist before the component can
    // call any of them.
    installConfigHooks();

    // The card view's header row is level with the switch: the switch
    // stays on top, so both of its halves take a click.
    m_switch->raise();

    // The state knows routes and results but no widgets; this callback and the tip below lend it
    // the page's navigator and toast.
    s.setChildPageOpener(
        [this](const QString& route, const QVariantMap& args, ColorRouteResult onResult) {
            openChild(route, args, std::move(onResult));
        });
    s.setPowerOffTip([this] {
        showToast(ui(), initToastOptions(appText(QStringLiteral("color_power_off_tip"))), this);
    });
}

// Connects the saved-colour component to this page. Its hooks capture the page pointer and look up
// the list at each call.
void ColorPage::installConfigHooks() {
    ColorConfigComponent::PageHooks hooks;
    hooks.rebuild = [this] { refresh(); };
    hooks.startAnimation = [this] { m_configList->list()->startAnimation(); };
    // The reload is requested before the refresh, so the refresh finds the request already made.
    hooks.reloadAllItems = [this] {
        m_configList->requestReload();
        refresh();
    };
    hooks.removeItemAt = [this](int index) { m_configList->list()->removeItemAt(index); };
    // isVisibleTo asks whether the list would show if this page did. A page that is itself hidden,
    // for instance behind another one, still reports its list as ready, which isVisible would
    // deny.
    hooks.isListReady = [this] { return m_configList->isVisibleTo(this); };
    hooks.openNameDialog = [this](std::function<bool()> onConfirm) {
        openConfigNameDialog(std::move(onConfirm));
    };
    // The component passes a text key; it is turned into words here.
    hooks.showWarningToast = [this](const QString& textKey) {
        showToast(ui(), initWarningToastOptions(appText(textKey)), this);
    };
    state().helper().colorConfigComponent.setPageHooks(std::move(hooks));
}

// Asks for the name of a new saved colour. onConfirm does the saving and returns whether it
// worked; cancelling closes the dialog without calling it.
void ColorPage::openConfigNameDialog(std::function<bool()> onConfirm) {
    // Shared, because the dialog card is handed the controller and may need it after this function
    // has returned.
    auto controller = std::make_shared<InputTextController>();
    std::vector<QWidget*> buttons = {
        dialogButton(ui(), appText(QStringLiteral("cancel")), style::kDismissButton,
                     [&dialogs = ui().dialogs()] { dialogs.closeAllDialogs(); }),
        dialogButton(ui(), appText(QStringLiteral("sure")), style::kAccent,
                     [&dialogs = ui().dialogs(), onConfirm = std::move(onConfirm)] {
                         // A save that failed keeps the dialog and its name.
                         if (onConfirm()) {
                             dialogs.closeAllDialogs();
                         }
                     }),
    };
    // Showing the dialog does not deliver the name to this function; the outcome arrives later
    // through the button callbacks.
    ui().dialogs().showAppDialog(
        this,
        createInputDialogCard(ui(), controller, appText(QStringLiteral("newColorName")),
                              appText(QStringLiteral("newColorNameHintText")), std::move(buttons),
                              [this](const QString& text) {
                                  // The typed name goes to the component here, separately from the
                                  // confirm button. That is why onConfirm takes no argument.
                                  state().helper().colorConfigComponent.setInputColorName(text);
                              }));
}

// Pushes a child page on the nearest navigator above this page. If that navigator is not a
// RouteStack, no page opens and onResult is dropped without being called.
void ColorPage::openChild(const QString& route, const QVariantMap& arguments,
                          ColorRouteResult onResult) {
    if (auto* navigator = dynamic_cast<RouteStack*>(PageNavigator::nearest(parentWidget()))) {
        navigator->pushNamed(route, arguments, std::move(onResult));
    }
}

// Brings every view in line with the state. It may run often, so it updates existing widgets and
// leaves no view in the condition of an earlier pass.
void ColorPage::updatePage() {
    ColorPageState& s = state();
    // Has to come first: the view, the colour mode and the shown product read below are taken from
    // the state after this step.
    s.buildPage();
    const View view = s.view();
    // True for the three tile views; the one-product views and the empty background are left out.
    const bool isList =
        view == View::keltoProducts || view == View::wirelessProducts || view == View::allProducts;
    const bool card = s.isColorCardMode();
    const bool oneProduct = view == View::oneKelto || view == View::oneWireless;

    // The first name goes to any list of a single kind in single-colour mode, wired tiles
    // included, despite its wording.
    m_view->setObjectName(isList && !card && view != View::allProducts
                              ? QStringLiteral("ColorPage-buildView-isOnlyWirelessList")
                              : QStringLiteral("ColorPage-buildView"));
    // The picture fills the empty page and lies behind the tiles. A single product and the card
    // mode of a list get the plain colour instead.
    m_background->setVisible(view == View::background || (isList && !card));
    // Exactly one background shows. isHidden gives the flag just set, whereas isVisible would be
    // false for both while the page itself is not on screen.
    m_plainBackground->setVisible(m_background->isHidden());
    m_switch->setVisible(s.switchProduct() != nullptr);
    m_switch->setFirstSelected(!card);

    updateOneKelto();
    // Without a shown model there is nothing to draw, so outline, half cards and button all stay
    // hidden even in the one-product view.
    const bool showsOutline = view == View::oneKelto && !card && s.shownKeltoModel();
    // The outline and the two half cards exclude each other: a two-lamp product is shown as cards,
    // any other as LED cells.
    m_outline->setVisible(showsOutline && !s.isTwoLampProduct());
    m_halvesRow->setVisible(showsOutline && s.isTwoLampProduct());
    m_cellSelectAll->setVisible(showsOutline && s.showsCellSelectAll());
    m_cellSelectAll->setColor(s.isCellSelectAllOn() ? kSelectAllOnColor : kSelectAllOffColor);

    updateCards();
    m_listArea->setVisible(isList && !card);
    m_listSelectAll->setVisible(isList && !card);
    // The key depends on what is listed, so it is read again at each update.
    m_listSelectAll->setObjectName(s.listSelectAllKey());
    m_listSelectAll->setColor(s.isListSelectAllOn() ? kSelectAllOnColor : kSelectAllOffColor);

    m_hsv->setVisible(s.showsHsvPanel());
    // The side-by-side layout is passed only for a single product; under the tiles the panel gets
    // false whatever the state says. This comes before place, which reads the panel's size hint.
    m_hsv->updatePanel(oneProduct && s.isHsvSideBySide());

    const bool saved = s.showsSavedColors();
    m_configList->setVisible(saved);
    // Called even when the list is hidden, so its content is up to date when it appears.
    m_configList->updateList();
    m_configButtons->setVisible(saved && s.helper().colorConfigComponent.showsSaveAndDelete());
    // Card mode alone is not enough: the component behind the cards is created on demand and may
    // not exist yet.
    m_cardSelect->setVisible(card && s.colorCardComponent() != nullptr);
    if (!m_cardSelect->isHidden()) {
        m_cardSelect->resize(m_cardSelect->sizeHint());  // its list scrolls within it
        m_cardSelect->updateView();
    }
    m_device->setVisible(view == View::oneWireless && !card);
    if (!m_device->isHidden()) {
        // The device gets the design height less its top gap and the bottom margin. With a top gap
        // of 200 that is 1080 - 200 - 60 = 820 design units, then scaled.
        m_device->updateView(
            px(scaleHeight(kBackgroundHeight - m_device->topGap() - kPageBottomMargin)));
    }
    // Last, because positions depend on which views were just hidden and on sizes their updates
    // may have changed.
    place();
}

// Feeds the shown wired product to both of its forms, the outline and the half cards; updatePage
// then decides which is visible.
void ColorPage::updateOneKelto() {
    ColorPageState& s = state();
    const auto& model = s.shownKeltoModel();
    // The outline keeps its old content here, which does not show: updatePage hides it on the same
    // condition.
    if (!model) {
        return;
    }
    const KeltoColorComponent& kelto = s.helper().keltoColorComponent;
    const KeltoStripColorModel& strip = kelto.keltoColorModel;
    // -1 stands in for a model without a product, so the lookups below still get a number.
    const int type = model->productModel ? model->productModel->pid : -1;
    // Cell counts, colours and selection come from the one shared strip, so the outline shows the
    // colours last painted there.
    m_outline->setOutline(strip.areaCounts(), strip.colorRgbList, strip.selectColorList,
                          kelto.isNeedLongItem2, isColorViewVariantProduct(type));
    for (int i = 0; i < 2; ++i) {
        const int tile = i == 0 ? 1 : 0;
        // Starts from the card's present options so the tap action and sizes given in the
        // constructor survive; only selection, picture and name are replaced.
        ProductCardOptions options = m_halves[static_cast<std::size_t>(i)]->options();
        options.isSelected = s.isHalfSelected(tile);
        options.picture = {productPicturesFolder() + kHalfPicture, ImageSourceType::file};
        options.name = getProductName(type);
        m_halves[static_cast<std::size_t>(i)]->setOptions(options);
    }
}

// Matches the tiles to the current models in three passes: collect the models, build options and
// names, then reuse or create widgets by index.
void ColorPage::updateCards() {
    ColorPageState& s = state();
    std::vector<Card> models;
    const View view = s.view();
    const ColorPageHelper& helper = s.helper();
    // In the mixed view the wired products come first and the wireless devices follow, since both
    // conditions hold and append in this order.
    if (view == View::keltoProducts || view == View::allProducts) {
        for (const auto& model : helper.keltoColorComponent.keltoSelectColorModelList) {
            models.push_back({model, nullptr});
        }
    }
    if (view == View::wirelessProducts || view == View::allProducts) {
        for (const auto& model : helper.wirelessColorComponent.wirelessColorModelList) {
            models.push_back({nullptr, model});
        }
    }
    // Only surplus tiles go, from the end. With five tiles and three models the last two are
    // deleted and the first three are reused.
    while (m_cards.size() > models.size()) {
        delete m_cards.back();
        m_cards.pop_back();
    }
    // Looked up at the first wireless tile, so a page with wired products only never asks for the
    // service.
    SubdeviceConfigFileProxy* devices = nullptr;
    std::vector<ProductCardOptions> cards(models.size());
    QStringList names;
    QStringList keys;
    for (std::size_t i = 0; i < models.size(); ++i) {
        const Card& card = models[i];
        ProductCardOptions& options = cards[i];
        // One of the two pointers is set in each entry, so this test also tells the wireless case.
        if (card.wired) {
            const auto& product = card.wired->productModel;
            const int type = product ? product->pid : -1;
            // A missing product still adds a key: names and keys must stay equally long, as they
            // are matched by position.
            keys.push_back(product ? product->getIdentityID() : QString());
            // The tap holds its own shared pointer, so the model stays alive and the tap reaches
            // the one this tile shows, even if the helper's list is replaced meanwhile.
            options =
                cardOptions(card.wired->isSelect, getProductPicture(type), getProductName(type),
                            [this, model = card.wired] { state().tapWiredCard(model); });
        } else {
            const auto& subDevice = card.wireless->subDeviceModel;
            keys.push_back(subDevice ? subDevice->getIdentityIDMac() : QString());
            if (devices == nullptr) {
                devices = &state().context().service<SubdeviceConfigFileProxy>();
            }
            options =
                cardOptions(card.wireless->isSelect,
                            subDevice ? getProductImg(*subDevice) : ProductImageSource{},
                            subDevice ? devices->getSubdeviceShownName(*subDevice) : QString(),
                            [this, model = card.wireless] { state().tapWirelessCard(model); });
        }
        names.push_back(options.name);
    }
    // Two lamps of one model: the second and later ones carry a number.
    names = numberedNames(state().context().service<NameNumbers>(), names, keys);
    // A separate loop, because a name's number depends on the whole list of names.
    for (std::size_t i = 0; i < cards.size(); ++i) {
        ProductCardOptions& options = cards[i];
        options.name = names[static_cast<qsizetype>(i)];
        if (i < m_cards.size()) {
            m_cards[i]->setOptions(options);
        } else {
            m_cards.push_back(new ProductCard(ui(), options, m_listArea));
            // A child added to a parent already on screen stays hidden until shown explicitly.
            m_cards.back()->show();
        }
        m_cards[i]->setObjectName(QStringLiteral("ColorPage-productCard-%1").arg(i));
    }
    m_cardModels = std::move(models);
}

void ColorPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    place();
}

// Pins the column to the page's right margin and centres the buttons over it. On a page 1600 wide
// at scale 1, a list 300 wide starts at 1600 - 30 - 300 = 1270. Buttons wider than the list stick
// out equally on both sides.
void ColorPage::placeSavedColors() {
    const QSize area = content()->size();
    const QSize list = m_configList->sizeHint();
    const int left = area.width() - px(scaleWidth(kConfigRightMargin)) - list.width();
    m_configList->setGeometry(left, px(scaleHeight(kConfigListTop)), list.width(), list.height());
    const QSize buttons = m_configButtons->sizeHint();
    m_configButtons->setGeometry(left + (list.width() - buttons.width()) / 2,
                                 px(scaleHeight(kConfigButtonsTop)), buttons.width(),
                                 buttons.height());
}

// Positions everything from the current sizes and visibility. The saved-colour column goes first
// because its left edge limits the room for the rest: with the column at 1270 the views are
// centred in 1270 - 20 = 1250.
void ColorPage::place() {
    placeSavedColors();
    const QSize page = content()->size();
    placeBackgrounds(page);
    // The views are centred in what the saved colours' column leaves.
    const QSize area(m_configList->isHidden()
                         ? page.width()
                         : std::max(0, m_configList->x() - px(scaleWidth(kConfigViewsGap))),
                     page.height());
    // Centred in the reduced area, so the switch stays in line with the views below it.
    const QSize switchSize = m_switch->sizeHint();
    m_switch->setGeometry((area.width() - switchSize.width()) / 2, px(scaleHeight(kSwitchTop)),
                          switchSize.width(), switchSize.height());
    const View view = state().view();
    if (view == View::oneKelto) {
        placeOneKelto(area);
    } else if (view == View::oneWireless) {
        placeOneWireless(area);
    } else {
        // The empty background also comes this way; with no tiles, the rows and width are zero.
        placeCardList(area, page);
    }
    // Placed from the left edge at fixed distances, independent of the column and of the centring
    // above.
    const QSize cards = m_cardSelect->sizeHint();
    m_cardSelect->setGeometry(px(scaleWidth(kCardSelectLeft)), px(scaleHeight(kCardSelectTop)),
                              cards.width(), cards.height());
}

void ColorPage::placeBackgrounds(QSize page) {
    m_view->setGeometry(0, 0, page.width(), page.height());
    m_plainBackground->setGeometry(m_view->rect());
    const QSize background = m_background->sizeHint();
    // The picture keeps its size and is centred, so a smaller page cuts both sides equally: 1600
    // on a page of 1400 starts at -100.
    m_background->setGeometry((page.width() - background.width()) / 2,
                              (page.height() - background.height()) / 2, background.width(),
                              background.height());
}

// Centres the product and, if shown, the picker beside it as one row, then puts the select-all
// button beside the half cards or relative to the outline.
void ColorPage::placeOneKelto(QSize area) {
    const ColorPageState& s = state();
    const KeltoColorComponent& kelto = s.helper().keltoColorComponent;
    const QSize hsv = m_hsv->sizeHint();
    // The start is 260, or 200 for the long form; without side items 100 is added, giving 360 or
    // 300 before scaling.
    double top = scaleHeight(kelto.isNeedLongItem2 ? kOutlineTopLong : kOutlineTop);
    if (kelto.isNoSideItems) {
        top += scaleHeight(kNoSidesDrop);
    }
    QWidget* shown = s.isTwoLampProduct() ? m_halvesRow : static_cast<QWidget*>(m_outline);
    const QSize cell = m_cellSelectAll->sizeHint();
    const int gap = px(scaleWidth(kCardGap) / 3);
    // The row must get its size before its width is read below. At scale 1 it is 2 * 180 + 30 =
    // 390 wide.
    if (s.isTwoLampProduct()) {
        // The select-all button, then the two lamps, in one row.
        const int card = px(scaleWidth(kCardSize));
        m_halves[0]->setGeometry(0, 0, card, card);
        m_halves[1]->setGeometry(card + gap, 0, card, card);
        m_halvesRow->resize(2 * card + gap, card);
    }
    const int rowWidth =
        s.isTwoLampProduct() ? cell.width() + gap + shown->width() : shown->width();
    const int viewsGap =
        px(scaleWidth(m_configList->isHidden() ? kViewsGap : kViewsGapBesideConfigs));
    // A hidden picker takes no room. For an outline 600 wide, a picker 400 wide and the gap of
    // 110, the total is 1110; in an area of 1600 the row starts at 245 and the picker at 955.
    const int total = rowWidth + (!m_hsv->isHidden() ? viewsGap + hsv.width() : 0);
    const int left = (area.width() - total) / 2;
    if (s.isTwoLampProduct()) {
        m_cellSelectAll->setGeometry(left, px(top) + (shown->height() - cell.height()) / 2,
                                     cell.width(), cell.height());
        shown->move(left + cell.width() + gap, px(top));
    } else {
        shown->move(left, px(top));
        double rise =
            kelto.isNeedLongItem2 ? scaleHeight(kSelectAllRiseLong) : scaleHeight(kSelectAllRise);
        // With no side items and no long form the button goes below the outline: top 360 and
        // height 300 put it at 670.
        if (kelto.isNoSideItems && !kelto.isNeedLongItem2) {
            rise = -scaleHeight(kSelectAllDrop);
        }
        // The button never starts above the outline. For a height of 200 and a rise of 250 it
        // would begin 50 too high, so the outline's top is used.
        const int buttonTop = std::max(px(top), px(top) + shown->height() - px(rise));
        m_cellSelectAll->setGeometry(left + (shown->width() - cell.width()) / 2, buttonTop,
                                     cell.width(), cell.height());
    }
    // The picker is centred on the product's height, but one taller than the product starts level
    // with it rather than above.
    m_hsv->move(left + rowWidth + viewsGap,
                px(top) + std::max(0, (shown->height() - hsv.height()) / 2));
}

// The picker's width is counted even when it is hidden, so the device keeps its place.
void ColorPage::placeOneWireless(QSize area) {
    const QSize hsv = m_hsv->sizeHint();
    // The device, then the picker beside it, as one row in the middle.
    const QSize device = m_device->isHidden() ? QSize() : m_device->size();
    // In card mode the device is hidden, and the gap goes with it.
    const int gap = device.isEmpty() ? 0 : px(scaleWidth(kViewsGap));
    const int left = (area.width() - device.width() - gap - hsv.width()) / 2;
    // The same top gap was subtracted from the height given to the device in updatePage, so the
    // two must stay in step.
    const int top = px(scaleHeight(m_device->topGap()));
    m_device->move(left, top);
    m_hsv->move(left + device.width() + gap,
                top + std::max(0, (device.height() - hsv.height()) / 2));
}

// Stacks tiles, select-all button and picker from top to bottom, each position building on the one
// before.
void ColorPage::placeCardList(QSize area, QSize page) {
    const QSize hsv = m_hsv->sizeHint();
    // The tiles flow in rows of at most four.
    const int card = px(scaleWidth(kCardSize));
    const int gap = px(scaleWidth(kCardGap));
    const int count = static_cast<int>(m_cards.size());
    const int perRow = std::min(count, kCardsPerRow);
    const int width = perRow > 0 ? perRow * card + (perRow - 1) * gap : 0;
    // Rounded up: five tiles give (5 + 3) / 4 = 2 rows, with a width of 4 * 180 + 3 * 90 = 990 at
    // scale 1.
    const int rows = count > 0 ? (count + kCardsPerRow - 1) / kCardsPerRow : 0;
    // Positions are relative to m_listArea. The vertical gap is a third of the horizontal one, so
    // the fifth tile sits at column 0, 180 + 30 = 210 down.
    for (int i = 0; i < count; ++i) {
        m_cards[static_cast<std::size_t>(i)]->setGeometry(
            (i % kCardsPerRow) * (card + gap), (i / kCardsPerRow) * (card + gap / 3), card, card);
    }
    // One row is still given the minimum height, which keeps the button from moving up under it;
    // two rows need 2 * 180 + 30 = 390 at scale 1.
    const int height = std::max(px(scaleHeight(kColourListHeight)),
                                rows * card + std::max(0, rows - 1) * (gap / 3));
    const int top = px(scaleHeight(kOutlineTop));
    m_listArea->setGeometry((area.width() - width) / 2, top, width, height);
    const QSize button = m_listSelectAll->sizeHint();
    const int buttonTop = top + height + px(scaleHeight(kPickerBelowList) / 2);
    m_listSelectAll->setGeometry((area.width() - width) / 2, buttonTop, button.width(),
                                 button.height());
    // Two rows of tiles would push the picker onto the window's edge:
    // it then moves up towards the button, as far as a small gap.
    const int pickerTop = buttonTop + button.height() + px(scaleHeight(kPickerBelowList));
    const int lowestTop = page.height() - px(scaleHeight(kPageBottomMargin)) - hsv.height();
    const int highestTop = buttonTop + button.height() + px(scaleHeight(kPickerMinGap));
    // The small gap wins over the bottom margin. With two rows, a button 50 high, a picker 300
    // high and a page of 1080, the wanted top is 790, the lowest 720 and the highest 750, so the
    // picker goes to 750.
    m_hsv->move((area.width() - hsv.width()) / 2,
                std::max(highestTop, std::min(pickerTop, lowestTop)));
}

}  // namespace kelto
