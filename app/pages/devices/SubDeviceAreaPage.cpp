/*
 * Shows the sub-devices as a board of areas on the left and a scrolling list on the right, with a
 * scan and an unbind button. The widgets decide nothing: clicks, drags and drops go to the page
 * state, and updatePage reads the areas, colours and list entries back from it. A list row paints
 * its own text and box, and holds child widgets for the picture, the battery and the menu. No
 * layout places the page's main children; placeChildren computes their positions from scaled style
 * values and the current width.
 */
#include "pages/devices/SubDeviceAreaPage.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/SubDeviceAreaView.h"
#include "pages/devices/SubDeviceAreas.h"
#include "pages/devices/SubDeviceSettingsViews.h"
#include "ui/AppText.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/QvImageView.h"
#include "ui/widgets/RoundTextButton.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

namespace kelto {

namespace ds = devices::style;

SubDeviceAreaRow::SubDeviceAreaRow(SubDeviceAreaPageState& state, QWidget* page, QWidget* parent)
    : QWidget(parent), m_state(state), m_page(page) {
    // The size is fixed because the slots and the painting below use the same style values and
    // never look at the row's actual size.
    setFixedSize(px(scaleWidth(ds::kAreaListWidth)), px(scaleHeight(ds::kDeviceRowHeight)));
    const double picture = scaleHeight(ds::kDevicePicture);
    m_picture = new QvImageView(UiContext(state.context()), ImageSourceType::asset, QString(),
                                QSizeF(picture, picture), ImageFit::contain, this);
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The picture's side follows the height scale but its column follows the width scale, so it is
    // centred by the difference: a column of 60 and a picture of 50 give x = 5.
    m_picture->move(px((scaleWidth(ds::kDevicePicture) - picture) / 2),
                    px(scaleHeight(ds::kDevicePictureTop)));
    const double battery = scaleHeight(ds::kDeviceBattery);
    const double boxHeight = scaleHeight(ds::kDeviceBoxHeight);
    m_batterySlot = new QWidget(this);
    m_batterySlot->setObjectName(QStringLiteral("batterySlot"));
    // The battery ends at the box's right edge and is centred in its height: a box 100 high and a
    // battery of 20 give y = 40.
    m_batterySlot->setGeometry(px(scaleWidth(ds::kDeviceBoxWidth) - battery),
                               px((boxHeight - battery) / 2), px(battery), px(battery));
    m_menuSlot = new QWidget(this);
    m_menuSlot->setObjectName(QStringLiteral("menuSlot"));
    // The menu starts beyond the box's right edge, so the fill of a dragged row does not reach
    // under it.
    m_menuSlot->setGeometry(px(scaleWidth(ds::kDeviceBoxWidth + ds::kDeviceMenuGap)), 0,
                            px(scaleWidth(ds::kDeviceMenuWidth)), px(boxHeight));
}

void SubDeviceAreaRow::setRow(const SubDeviceAreaPageState::DeviceRow& row) {
    // Stored first, since fillSlots and paintEvent read m_row. The sub-device must not be null
    // here, because it is dereferenced at once.
    m_row = row;
    setObjectName(QStringLiteral("SubDeviceAreaPage-row-") + row.subDevice->getIdentityIDMac());
    const ProductImageSource picture = getProductImg(*row.subDevice);
    // The picture is set again only when its path or source type changed, so frequent builds do
    // not reload it.
    if (picture.path != m_picture->path() || picture.type != m_picture->sourceType()) {
        m_picture->setSource(picture.type, picture.path);
    }
    m_name = m_state.subDeviceName(*row.subDevice);
    fillSlots();
    update();
}

// The menu and the battery are made once per sub-device; the battery's level
// follows every build.
void SubDeviceAreaRow::fillSlots() {
    const SubDeviceModel& subDevice = *m_row.subDevice;
    const QString identity = subDeviceIdentity(subDevice);
    // The identity last filled for guards the slots: a build for the same sub-device keeps its
    // menu and battery widgets, and another one replaces both.
    if (identity != m_filledFor) {
        m_filledFor = identity;
        qDeleteAll(m_menuSlot->children());
        qDeleteAll(m_batterySlot->children());
        QWidget* menu = buildDeviceMenu(m_state, m_page, m_row.subDevice);
        menu->setParent(m_menuSlot);
        menu->setGeometry(m_menuSlot->rect());
        // A widget given a new parent by setParent stays hidden until it is shown, hence the calls
        // here and for the battery.
        menu->show();
        QWidget* battery =
            buildBatteryView(UiContext(m_state.context()), hasBattery(subDevice.pid), 0, QString());
        battery->setParent(m_batterySlot);
        battery->move(0, 0);
        battery->show();
        // Assigned at every refill, because the view it pointed to has just been deleted. The cast
        // gives null when the built widget is no BatteryView, and the level is then skipped.
        m_battery = qobject_cast<BatteryView*>(battery);
    }
    if (m_battery != nullptr) {
        // The level is a percentage: 75 becomes the fraction 0.75 and the text "75%".
        m_battery->setBattery(subDevice.batteryLevel / 100.0,
                              QString::number(subDevice.batteryLevel) + u'%');
    }
}

void SubDeviceAreaRow::paintEvent(QPaintEvent*) {
    // A row paints nothing until setRow has given it a sub-device, which the code below
    // dereferences.
    if (!m_row.subDevice) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double boxWidth = scaleWidth(ds::kDeviceBoxWidth);
    const double boxHeight = scaleHeight(ds::kDeviceBoxHeight);
    // The fill is painted first so that the area label and the name stay on top of it.
    if (m_row.isDragged) {
        QPainterPath box;
        box.addRoundedRect(QRectF(0, 0, boxWidth, boxHeight), ds::kDeviceBoxRadius,
                           ds::kDeviceBoxRadius);
        painter.fillPath(box, ds::color(ds::kDeviceDraggedFill));
    }
    const double column = scaleWidth(ds::kDevicePicture);
    // The label starts under the picture and gets what is left of the box's height: with a top of
    // 80 in a box of 100 it has 20.
    const double labelTop =
        scaleHeight(ds::kDevicePictureTop + ds::kDevicePicture + ds::kDeviceAreaLabelGap);
    painter.setPen(ds::color(ds::kDeviceAreaLabel));
    painter.setFont(appFont(UiContext(m_state.context()).textSizes().size15()));
    painter.drawText(QRectF(0, labelTop, column, boxHeight - labelTop),
                     Qt::AlignHCenter | Qt::AlignTop, getAreaName(m_row.subDevice->areaIndex));
    painter.setPen(ds::color(ds::kWhite));
    const double nameLeft = column + scaleWidth(ds::kDeviceNameGap);
    paintElidedText(painter, QRectF(nameLeft, 0, scaleWidth(ds::kDeviceNameWidth), boxHeight),
                    m_name, appFont(scaleHeight(ds::kDeviceNameText)), ds::kDeviceNameLines,
                    Qt::AlignLeft | Qt::AlignVCenter);
    // The line lies just below the box, at y = 100 for a box 100 high, so the dragged fill does
    // not cover it.
    painter.fillRect(QRectF(0, boxHeight, boxWidth, 1), ds::color(ds::kDeviceRowLine));
}

SubDeviceAreaPage::SubDeviceAreaPage(QWidget* parent)
    : StatefulPage(std::make_unique<SubDeviceAreaPageState>(ThreadContext::current()), parent) {
    setObjectName(SubDeviceAreaPageState::kKey);
    QWidget* view = content();
    view->setObjectName(QStringLiteral("SubDeviceAreaPage-buildView"));

    m_tip = new QLabel(view);
    m_tip->setObjectName(QStringLiteral("areaSettingTip"));
    m_tip->setFont(appFont(ui().textSizes().size23()));
    setTextColor(m_tip, ds::kWhite);

    m_areaView = new SubDeviceAreaView(ui(), view);

    const QString buttonKey = QStringLiteral("buildBtnView1");
    // Both buttons start without a label; updatePage sets the texts. They are built without a
    // parent and belong to the view once setParent has run.
    m_scanButton = buildRoundTextButton(ds::kAreaButtonText, QString(), buttonKey, ds::kAccent,
                                        [this] { state().onScanClick(); });
    m_unbindButton = buildRoundTextButton(ds::kAreaButtonText, QString(), buttonKey, ds::kAccent,
                                          [this] { state().onUnbindAllClick(); });
    m_scanButton->setParent(view);
    m_unbindButton->setParent(view);

    m_infoView = new QScrollArea(view);
    m_infoView->setObjectName(QStringLiteral("SubDeviceAreaPage-infoview"));
    m_infoView->setFrameShape(QFrame::NoFrame);
    m_infoView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the viewport's size, and the stretch at the end of its column takes
    // the spare height, so a short list stays at the top.
    m_infoView->setWidgetResizable(true);
    // The page shows through the list.
    QPalette clear = m_infoView->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    m_infoView->setPalette(clear);
    m_infoView->verticalScrollBar()->setStyleSheet(ds::scrollBarStyleSheet());
    auto* rows = new QWidget;
    rows->setPalette(clear);
    rows->setAutoFillBackground(false);
    m_rowColumn = new QVBoxLayout(rows);
    m_rowColumn->setContentsMargins(0, 0, 0, 0);
    m_rowColumn->setSpacing(px(scaleHeight(ds::kAreaListSpacing)));
    m_rowColumn->addStretch(1);
    // From here the scroll area owns the rows widget, which was made without a parent.
    m_infoView->setWidget(rows);
    // The viewport has a background of its own, so it needs the clear palette as well.
    m_infoView->viewport()->setPalette(clear);
    m_infoView->viewport()->setAutoFillBackground(false);

    // The state asks for the loading dialog through this callback, which supplies the dialogs and
    // the page it belongs to.
    state().setLoadingPresenter([this] { showLoadingDialog(ui().dialogs(), this); });
    placeChildren();
}

void SubDeviceAreaPage::updatePage() {
    SubDeviceAreaPageState& s = state();
    m_tip->setText(appText(QStringLiteral("areaSettingTip")));
    // The tip is in no layout, so it has to be resized to its text by hand.
    m_tip->adjustSize();
    m_scanButton->setLabel(appText(QStringLiteral("scan")));
    m_unbindButton->setLabel(appText(QStringLiteral("unbind")));

    SubDeviceAreaView::Inputs inputs;
    inputs.subDeviceAreaModelList = s.subDeviceAreaModelList();
    inputs.areaColorModel = s.areaColorModel();
    // The handlers capture the page and fetch the state when they run. Drag start and end pass
    // just the sub-device, while a drop also hands over the shared pointer and the area's index.
    inputs.onDragStarted = [this](const std::shared_ptr<SubDeviceModel>& subDevice) {
        state().onDeviceDragStarted(*subDevice);
    };
    inputs.onDragEnd = [this](const std::shared_ptr<SubDeviceModel>& subDevice) {
        state().onDeviceDragEnd(*subDevice);
    };
    inputs.onAccept = [this](const std::shared_ptr<SubDeviceModel>& subDevice, int areaIndex) {
        state().onAreaAccept(subDevice, areaIndex);
    };
    inputs.maxDevicesPerArea = SubDeviceAreaPageState::kMaxDevicesPerArea;
    m_areaView->setInputs(std::move(inputs));
    updateRows();
    // Runs after the labels are set, because the buttons' widths and positions come from their
    // size hints.
    placeChildren();
}

void SubDeviceAreaPage::updateRows() {
    const std::vector<SubDeviceAreaPageState::DeviceRow> items = state().listItems();
    // Rows are kept while the list shows the same sub-devices in the same
    // order, so their parts keep what they hold.
    bool same = items.size() == m_rows.size();
    for (std::size_t i = 0; same && i < items.size(); ++i) {
        same = subDeviceIdentity(*items[i].subDevice) ==
               subDeviceIdentity(*m_rows[i]->row().subDevice);
    }
    if (!same) {
        for (SubDeviceAreaRow* row : m_rows) {
            // Deleting a row also takes it out of the layout. Only the stretch remains, and row i
            // can be inserted at index i, where it gets its parent.
            delete row;
        }
        m_rows.clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            auto* row = new SubDeviceAreaRow(state(), this);
            m_rowColumn->insertWidget(static_cast<int>(i), row);
            m_rows.push_back(row);
        }
    }
    // Kept rows are set too, since a sub-device's name, area, battery level or drag mark may have
    // changed while its identity did not.
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_rows[i]->setRow(items[i]);
    }
}

void SubDeviceAreaPage::placeChildren() {
    const double right = width() - scaleWidth(ds::kAreaRightInset);
    m_tip->move(px(scaleWidth(ds::kAreaPageLeft)), px(scaleHeight(ds::kAreaTipTop)));
    m_areaView->move(px(scaleWidth(ds::kAreaPageLeft)), px(scaleHeight(ds::kAreaBoardTop)));
    const int buttonHeight = px(scaleHeight(ds::kAreaButtonHeight));
    const int top = px(scaleHeight(ds::kAreaButtonsTop));
    const int unbindWidth = m_unbindButton->sizeHint().width();
    const int scanWidth = m_scanButton->sizeHint().width();
    // Both buttons are placed from the right: with right at 900, an unbind button of 100, a gap of
    // 10 and a scan button of 80, unbind starts at 800 and scan at 710.
    m_unbindButton->setGeometry(px(right) - unbindWidth, top, unbindWidth, buttonHeight);
    m_scanButton->setGeometry(
        px(right) - unbindWidth - px(scaleWidth(ds::kAreaButtonGap)) - scanWidth, top, scanWidth,
        buttonHeight);
    const double listWidth = scaleWidth(ds::kAreaListWidth);
    // The list ends at the same right edge as the unbind button.
    m_infoView->setGeometry(px(right - listWidth), px(scaleHeight(ds::kAreaListTop)), px(listWidth),
                            px(scaleHeight(ds::kAreaListHeight)));
}

void SubDeviceAreaPage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    placeChildren();
}

}  // namespace kelto
