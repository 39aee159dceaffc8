/*
 * Builds the widgets around one sub-device: its battery ring, its menu column, and the dialogs for
 * renaming, tree lamp patterns and lamp switches. A menu tap asks the page state for the current
 * sub-device; for a dialog, a show function then passes a card from the matching create function
 * to the dialog manager. The lamp switch dialog works on a LampSwitchDialogModel held by
 * reference: a tap updates the model, then rebuild copies it to the tiles and buttons. Handlers
 * that use the page's state or model first test a QPointer to the page.
 */
#include "pages/devices/SubDeviceSettingsViews.h"

#include "core/ProductCatalogue.h"
#include "model/WirelessColorLists.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/PatternSelectView.h"
#include "pages/devices/SubDeviceAreaPageState.h"
#include "pages/devices/TappableTile.h"
#include "ui/AppText.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/base/ToastView.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/DownloadProgressView.h"
#include "ui/widgets/InputDialogCard.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelto {

namespace ds = devices::style;

namespace {

// A lamp of the switch dialog: its picture over its name on a rounded
// tile, accent while selected.
class LampTile : public TappableTile {
public:
    LampTile(const UiContext& ui, const QString& picture, const QString& label,
             std::function<void()> onTap, QWidget* parent = nullptr)
        : TappableTile(std::move(onTap), parent), m_ui(ui), m_label(label) {
        const double side = scaleWidth(ds::kLampTile);
        setFixedSize(px(side), px(side));
        const double pictureSide = scaleWidth(ds::kLampTilePicture);
        auto* view = new QvImageView(ui, ImageSourceType::asset, picture,
                                     QSizeF(pictureSide, pictureSide), ImageFit::contain, this);
        // Mouse events pass through the picture to the tile, so a tap on either one counts as a
        // tap on the tile.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centred across, a tenth of the side down. paintEvent uses the same tenth to find where
        // the label starts, so the two must change together.
        view->move(px((side - pictureSide) / 2), px(side * 0.1));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), ds::kLampTileRadius, ds::kLampTileRadius);
        painter.fillPath(box, ds::color(isSelected() ? ds::kAccent : ds::kLampTileIdle));
        painter.setPen(ds::color(ds::kWhite));
        const double labelTop = height() * 0.1 + scaleWidth(ds::kLampTilePicture);
        const double inset = width() * 0.06;
        const QRectF area(inset, labelTop, width() - 2 * inset, height() - labelTop);
        // A longer label (a translation) wraps, and shrinks until it fits.
        constexpr int kFlags = Qt::AlignCenter | Qt::TextWordWrap;
        QFont font = appFont(m_ui.textSizes().size18());
        // Each step measures the wrapped label and cuts the font by a tenth if it is too big: 20
        // px goes to 18, 16, 14, 13, 12 and at last 11. The size after the sixth cut is used
        // without another measurement. The sum needs a font sized in pixels, since pixelSize()
        // answers -1 for one sized in points.
        for (int step = 0; step < 6; ++step) {
            const QRectF needed = QFontMetricsF(font).boundingRect(area, kFlags, m_label);
            if (needed.width() <= area.width() && needed.height() <= area.height()) {
                break;
            }
            font.setPixelSize(std::max(1, qRound(font.pixelSize() * 0.9)));
        }
        painter.setFont(font);
        painter.drawText(area, kFlags, m_label);
        if (showsFocusRing()) {
            paintFocusRing(painter, QRectF(rect()).adjusted(2, 2, -2, -2), ds::kLampTileRadius);
        }
    }

private:
    UiContext m_ui;
    QString m_label;
};

// A translation, else the fallback when the table lacks the key.
QString textOr(const char* key, const char* fallback) {
    const QString name = QString::fromLatin1(key);
    const QString text = appText(name);
    // Both an empty text and the key itself count as missing. For "switch_on" the button then
    // reads "ON" rather than the raw key.
    return text.isEmpty() || text == name ? QString::fromLatin1(fallback) : text;
}

}  // namespace

QFont BatteryView::batteryFont() const {
    // placeIcon measures the text with this font and paintEvent draws with it; with two different
    // fonts the row would be off centre.
    return appFont(m_ui.textSizes().size12());
}

BatteryView::BatteryView(const UiContext& ui, double value, QString text, QWidget* parent)
    : QWidget(parent), m_ui(ui), m_value(value), m_text(std::move(text)) {
    setObjectName(QStringLiteral("batteryView"));
    const double side = scaleHeight(ds::kDeviceBattery);
    setFixedSize(px(side), px(side));
    // The indicator takes no mouse events, so a press on it reaches the widget underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon = new QvImageView(
        ui, ImageSourceType::asset, QStringLiteral("assets/images/battery_icon.png"),
        QSizeF(scaleHeight(ds::kBatteryIconWidth), scaleHeight(ds::kBatteryIconHeight)),
        ImageFit::fill, this);
    // Needs the fixed size, the text and m_icon, so it comes last.
    placeIcon();
}

void BatteryView::setBattery(double value, const QString& text) {
    // An unchanged level causes no layout or repaint. The text is compared too, because it is
    // passed separately and can change while the value stays the same.
    if (value == m_value && text == m_text) {
        return;
    }
    m_value = value;
    m_text = text;
    placeIcon();
    update();
}

// The picture, the gap and the text make one row, centred in the ring.
void BatteryView::placeIcon() {
    // With a width of 60, an icon of 14, a gap of 4 and a text 22 wide, the row is 40 and the icon
    // starts at 10. A row wider than the widget gives a negative start and sticks out equally on
    // both sides.
    const double iconWidth = scaleHeight(ds::kBatteryIconWidth);
    const double gap = scaleHeight(ds::kBatteryTextGap);
    const double rowWidth =
        iconWidth + gap + QFontMetricsF(batteryFont()).horizontalAdvance(m_text);
    m_icon->move(px((width() - rowWidth) / 2),
                 px((height() - scaleHeight(ds::kBatteryIconHeight)) / 2));
}

void BatteryView::resizeEvent(QResizeEvent*) {
    placeIcon();
}

void BatteryView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A stroke lies half on each side of its path, so the ring is drawn in by half its width to
    // keep the outer edge from being cut off.
    const double half = scaleWidth(style::kLevelRingStroke) / 2;
    paintLevelRing(painter, QRectF(rect()).adjusted(half, half, -half, -half), m_value);
    // The text position is taken from where placeIcon left the icon, so placeIcon must run after
    // each change of text or size and before the paint.
    const double textLeft =
        m_icon->x() + scaleHeight(ds::kBatteryIconWidth) + scaleHeight(ds::kBatteryTextGap);
    painter.setPen(ds::color(ds::kWhite));
    painter.setFont(batteryFont());
    painter.drawText(QRectF(textLeft, 0, width() - textLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

QWidget* buildBatteryView(const UiContext& ui, bool show, double value, const QString& text) {
    if (show) {
        return new BatteryView(ui, value, text);
    }
    // The space has the same side as a BatteryView, so rows with and without a battery line up.
    // Either widget is returned without a parent, for the caller to place.
    auto* space = new QWidget;
    space->setObjectName(QStringLiteral("batterySpace"));
    const double side = scaleHeight(ds::kDeviceBattery);
    space->setFixedSize(px(side), px(side));
    return space;
}

QWidget* buildDeviceMenu(SubDeviceAreaPageState& state, QWidget* context,
                         const std::shared_ptr<SubDeviceModel>& subDevice) {
    auto* menu = new QWidget;
    // A missing sub-device is treated like an unplaced one. The space is as wide as the unbind
    // icon, so the row keeps room for a menu.
    if (!subDevice || subDevice->areaIndex == kUnplacedAreaIndex) {
        menu->setObjectName(QStringLiteral("deviceMenuSpace"));
        menu->setFixedWidth(px(scaleWidth(ds::kMenuUnbindIcon)));
        return menu;
    }
    const QString id = subDevice->getIdentityIDMac();
    menu->setObjectName(id + QStringLiteral("--menu"));
    auto* column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // This stretch and the one at the end keep the icons centred in the height of the row.
    column->addStretch(1);
    QPointer<QWidget> page(context);
    // A plain pointer, used by the handlers only while the page exists, so the state must live at
    // least as long as the page.
    SubDeviceAreaPageState* owner = &state;
    const UiContext ui(state.context());
    // The helper captures by reference because it runs only while the menu is being built. The tap
    // handler inside it runs later, so it takes the page pointer and the action by value.
    const auto entry = [&](const QString& picture, const QString& key, double side,
                           std::function<void()> onTap) {
        auto* view = new QvImageView(ui, ImageSourceType::asset, picture,
                                     QSizeF(scaleWidth(side), scaleWidth(side)));
        view->setObjectName(id + key);
        view->setTappable(true);
        // With the view as the context object, the connection ends when the icon is destroyed.
        QObject::connect(view, &QvImageView::tapped, view, [page, onTap = std::move(onTap)] {
            if (page) {
                onTap();
            }
        });
        column->addWidget(view, 0, Qt::AlignHCenter);
    };
    // The sub-device is looked up through currentSubDevice at the tap, not at build time, because
    // the captured pointer may no longer be the one the page holds. The two dialog functions
    // accept null.
    entry(QStringLiteral("assets/images/subdevice_edit_name.png"),
          QStringLiteral("--subdevice_edit_name"), ds::kMenuIcon, [owner, page, subDevice] {
              showEditNameDialog(*owner, page, owner->currentSubDevice(subDevice));
          });
    const bool settings = hasSettings(subDevice->pid);
    // Without a settings icon, a single gap of its own size stands between rename and unbind; with
    // one, the same gap comes before and after it.
    column->addSpacing(px(scaleHeight(settings ? ds::kMenuGap : ds::kMenuGapWithoutSettings)));
    if (settings) {
        entry(isTreeLampType(subDevice->pid)
                  ? QStringLiteral("assets/images/pic.png")
                  : QStringLiteral("assets/images/subdevice_setting.png"),
              QStringLiteral("--subdevice_ShowSetting"), ds::kMenuIcon, [owner, page, subDevice] {
                  onSettingsClick(owner->context(), owner->lampSwitchDialogModel(), page,
                                  owner->currentSubDevice(subDevice));
              });
        column->addSpacing(px(scaleHeight(ds::kMenuGap)));
    }
    entry(QStringLiteral("assets/images/subdevice_unbind.png"),
          QStringLiteral("--subdevice_unbind"), ds::kMenuUnbindIcon,
          [owner, subDevice] { owner->onUnbindOneClick(owner->currentSubDevice(subDevice)); });
    column->addStretch(1);
    return menu;
}

void showEditNameDialog(SubDeviceAreaPageState& state, QWidget* context,
                        const std::shared_ptr<SubDeviceModel>& subDevice) {
    if (subDevice) {
        dialogManager(state.context())
            .showAppDialog(context, createEditNameCard(state, context, subDevice));
    }
}

// subDevice must not be null here: the stored name is read from it at once. showEditNameDialog
// makes that check for the menu.
BaseAlertDialog* createEditNameCard(SubDeviceAreaPageState& state, QWidget* context,
                                    const std::shared_ptr<SubDeviceModel>& subDevice) {
    // The input card and the confirm button share the controller, so the handler reads what is in
    // the field at the tap. It holds the stored name before the card is made, so the field can
    // open with it.
    auto controller = std::make_shared<InputTextController>();
    controller->text = state.storedSubDeviceName(*subDevice);
    QPointer<QWidget> page(context);
    SubDeviceAreaPageState* owner = &state;
    const UiContext ui(state.context());
    auto* cancel =
        dialogButton(ui, state.cancelText(), style::kDismissButton, [ui] { ui.dismissDialogs(); });
    cancel->setObjectName(QStringLiteral("editNameCancel"));
    // The text at the moment of the tap: unchanged, the name it started with.
    // A name that was not stored keeps the dialog open with the typed text.
    auto* sure = dialogButton(ui, appText(QStringLiteral("sure")), style::kAccent,
                              [ui, page, owner, controller, subDevice] {
                                  // With the page gone, the state behind owner may be gone too, so
                                  // the dialog closes and nothing is saved.
                                  if (!page) {
                                      ui.dismissDialogs();
                                      return;
                                  }
                                  // The handler's shared pointer keeps this sub-device alive while
                                  // the dialog is open, even if the page drops it meanwhile.
                                  const QString failure =
                                      owner->saveSubDeviceNickName(*subDevice, controller->text);
                                  if (failure.isEmpty()) {
                                      ui.dismissDialogs();
                                  } else {
                                      showToast(ui, initWarningToastOptions(failure), page);
                                  }
                              });
    sure->setObjectName(QStringLiteral("editNameConfirm"));
    BaseAlertDialog* card = createInputDialogCard(
        ui, controller, appText(QStringLiteral("editSubDeviceNameTitle")),
        appText(QStringLiteral("editSubDeviceNameHintText")), {cancel, sure}, {});
    card->setObjectName(QStringLiteral("editSubDeviceNameDialog"));
    return card;
}

void onSettingsClick(ThreadContext& thread, LampSwitchDialogModel& model, QWidget* context,
                     const std::shared_ptr<SubDeviceModel>& subDevice) {
    if (!subDevice) {
        return;
    }
    // Tree lamps are tested first because hasSettings is true for them as well; in the other order
    // they would get the lamp switch dialog.
    if (isTreeLampType(subDevice->pid)) {
        showTreeLampPatternDialog(thread, context, subDevice);
    } else if (hasSettings(subDevice->pid)) {
        showLampSwitchDialog(thread, model, context, subDevice);
    }
}

void showTreeLampPatternDialog(ThreadContext& thread, QWidget* context,
                               const std::shared_ptr<SubDeviceModel>& subDevice) {
    dialogManager(thread).showAppDialog(context, createTreeLampPatternCard(thread, subDevice));
}

BaseAlertDialog* createTreeLampPatternCard(ThreadContext& thread,
                                           const std::shared_ptr<SubDeviceModel>& subDevice) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.width = scaleWidth(ds::kPatternDialogWidth);
    options.height = scaleHeight(ds::kPatternDialogHeight);
    options.topGap = scaleHeight(ds::kPatternDialogTopGap);
    options.content = new PatternSelectView(thread, subDevice);
    auto* card = new BaseAlertDialog(UiContext(thread), std::move(options));
    card->setObjectName(QStringLiteral("treeLampPatternDialog"));
    return card;
}

void showLampSwitchDialog(ThreadContext& thread, LampSwitchDialogModel& model, QWidget* context,
                          const std::shared_ptr<SubDeviceModel>& subDevice) {
    // The model outlives the dialog and may still point at the ambient lamp, so each opening goes
    // back to the spot lamp. The selection comes before the lookup, which reads it to choose the
    // switch, and both come before the card, whose content shows the model as soon as it is built.
    // subDevice must not be null.
    model.isSpotSelected = true;
    model.isOn = getStoredLampSwitch(model, *subDevice);
    dialogManager(thread).showAppDialog(context,
                                        createLampSwitchCard(thread, model, context, subDevice));
}

BaseAlertDialog* createLampSwitchCard(ThreadContext& thread, LampSwitchDialogModel& model,
                                      QWidget* context,
                                      const std::shared_ptr<SubDeviceModel>& subDevice) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.showTitle = false;
    options.width = scaleWidth(ds::kLampDialogWidth);
    options.height = scaleHeight(ds::kLampDialogHeight);
    options.topGap = scaleHeight(ds::kLampDialogTopGap);
    options.content = new LampSwitchDialogContent(thread, model, context, subDevice);
    auto* card = new BaseAlertDialog(UiContext(thread), std::move(options));
    card->setObjectName(QStringLiteral("lampSwitchDialog"));
    return card;
}

// Keeps references to the thread context and the page's model, so both must outlive any use of
// them here. The page pointer tells whether the model is still there.
LampSwitchDialogContent::LampSwitchDialogContent(ThreadContext& thread,
                                                 LampSwitchDialogModel& model, QWidget* page,
                                                 std::shared_ptr<SubDeviceModel> subDevice,
                                                 QWidget* parent)
    : QWidget(parent),
      m_thread(thread),
      m_model(model),
      m_page(page),
      m_subDevice(std::move(subDevice)) {
    const UiContext ui(thread);
    setObjectName(QStringLiteral("lampSwitchDialogContent"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* tiles = new QHBoxLayout;
    tiles->setSpacing(px(scaleWidth(ds::kLampTileGap)));
    tiles->addStretch(1);
    // Both tiles are always a LampTile, though the members are plain QWidget pointers because that
    // class is local to this source file. The casts in rebuild rely on it.
    m_spotTile = new LampTile(ui, QStringLiteral("assets/fake/spot_light_icon.dll"),
                              appText(QStringLiteral("nolva_orbel")), [this] { selectLamp(true); });
    m_spotTile->setObjectName(QStringLiteral("spotLampTile"));
    m_ambientTile =
        new LampTile(ui, QStringLiteral("assets/fake/ambient_light_icon.dll"),
                     appText(QStringLiteral("ambient_light")), [this] { selectLamp(false); });
    m_ambientTile->setObjectName(QStringLiteral("ambientLampTile"));
    tiles->addWidget(m_spotTile);
    tiles->addWidget(m_ambientTile);
    tiles->addStretch(1);
    column->addLayout(tiles);
    column->addSpacing(px(scaleHeight(ds::kLampButtonsTop)));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(ds::kLampButtonGap);
    buttons->addStretch(1);
    m_on = dialogButton(ui, textOr("switch_on", "ON"), ds::kAccent, [this] { setSwitch(true); });
    m_on->setObjectName(QStringLiteral("lampSwitchOn"));
    m_off = dialogButton(ui, textOr("switch_off", "OFF"), ds::kDismissButton,
                         [this] { setSwitch(false); });
    m_off->setObjectName(QStringLiteral("lampSwitchOff"));
    auto* cancel = dialogButton(ui, textOr("cancel", "cancel"), ds::kDismissButton,
                                [ui] { ui.dismissDialogs(); });
    cancel->setObjectName(QStringLiteral("lampSwitchCancel"));
    // The standard button padding would take the three past the card's edges.
    const int fitWidth = (px(scaleWidth(ds::kLampDialogWidth - 2 * ds::kLampDialogSideMargin)) -
                          2 * ds::kLampButtonGap) /
                         3;
    for (DialogButton* button : {m_on, m_off, cancel}) {
        // A button is only ever narrowed; one that already fits keeps its own width.
        button->setFixedWidth(std::min(button->width(), fitWidth));
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    column->addStretch(1);
    // Needs both tiles and both switch buttons, so it runs once they all exist.
    rebuild();
}

void LampSwitchDialogContent::selectLamp(bool isSpot) {
    if (!isUsable()) {
        return;
    }
    // The selection is set first, since getStoredLampSwitch reads it to decide between the spot
    // and the ambient switch. The state comes from the store, so a switch that could not be stored
    // shows its stored value again after a change of tile.
    m_model.isSpotSelected = isSpot;
    m_model.isOn = getStoredLampSwitch(m_model, *m_subDevice);
    rebuild();
}

void LampSwitchDialogContent::setSwitch(bool on) {
    if (!isUsable()) {
        return;
    }
    // Sent even when the state does not change: the lamp may have missed it.
    const QString failure =
        sendLampSwitch(m_thread, m_model, *m_subDevice, m_model.isSpotSelected, on);
    // Runs after a refusal too. The model is then unchanged, so the buttons keep their colours and
    // only the toast tells the user.
    rebuild();
    if (!failure.isEmpty()) {
        showToast(UiContext(m_thread), initWarningToastOptions(failure), m_page);
    }
}

void LampSwitchDialogContent::rebuild() {
    // The model belongs to the page, so it must not be read once the page is gone. The sub-device
    // is not tested, as nothing here uses it.
    if (!m_page) {
        return;
    }
    static_cast<LampTile*>(m_spotTile)->setSelected(m_model.isSpotSelected);
    static_cast<LampTile*>(m_ambientTile)->setSelected(!m_model.isSpotSelected);
    // The accent marks the current state, not the action offered: while the lamp is on, ON is the
    // highlighted button.
    m_on->setBackgroundColor(m_model.isOn ? ds::kAccent : ds::kDismissButton);
    m_off->setBackgroundColor(m_model.isOn ? ds::kDismissButton : ds::kAccent);
}

}  // namespace kelto
