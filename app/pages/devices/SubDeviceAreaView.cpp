/*
 * Shows devices as icons in areas around a picture of a monitor and in a scrolling row below, and
 * moves them between these by mouse or keyboard. setInputs groups the page's list into
 * m_areaDevices by area index; layout, hit testing and painting are all computed afresh from that
 * map, so what is drawn and what can be grabbed agree. Both input paths go through beginDrag,
 * dropOnArea and endDrag in that order, since the drop relies on the source area that beginDrag
 * records. A drop changes the local lists at once and then tells the page through a callback. The
 * next setInputs rebuilds the lists from the models, so the page's data has the last word.
 */
#include "pages/devices/SubDeviceAreaView.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/SubDeviceAreas.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/BaseAlertDialog.h"
#include "ui/base/DialogManager.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"
#include "ui/widgets/DialogButton.h"
#include "ui/widgets/PictureCache.h"

#include <QApplication>
#include <QDrag>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>

namespace kelto {

namespace {

const QString kPicture = QStringLiteral("assets/images/subdeviceComputerBackground.png");
constexpr double kLabelSize = 23;       // the page's standard label size
constexpr double kLabelInset = 4;       // design, from a horizontal area's corner
constexpr double kScrollBarHeight = 4;  // logical, in the row's bottom margin
// The areas as the arrows walk them: round the monitor from the left
// (L1, T3, T2, T1, R1, B2, B1).
constexpr std::array<int, kSubDeviceAreaCount> kKeyboardAreaOrder = {5, 4, 3, 2, 1, 0, 6};
constexpr double kKeyboardRingOutset = 4;  // logical, round an area

}  // namespace

QRectF SubDeviceAreaGeometry::bucketRect() const {
    // The bucket stands on the view's bottom edge: at a scale of 1 its top is 830 - 210 = 620,
    // just where the picture ends.
    return {0, viewHeight() - kBucketHeight * h, kBucketWidth * w, kBucketHeight * h};
}

bool SubDeviceAreaGeometry::isHorizontal(int areaIndex) {
    return areaIndex != 1 && areaIndex != 5;
}

// Horizontal positions are measured from the edges or the centre line, so the areas stay
// symmetrical. At a scale of 1 the top gap is (870 - 660) / 4 = 52.5, which puts areas 4, 3 and 2
// at x = 52.5, 325 and 597.5. An unknown index gives an empty rectangle, which contains no point.
QRectF SubDeviceAreaGeometry::areaRect(int areaIndex) const {
    const double width = viewWidth();
    const double longSide = kAreaLong * w;
    // Both sides scale by w, so an area keeps its proportions when w and h differ; only its
    // distance from the top follows h.
    const double shortSide = kAreaShort * w;
    const double gap = topGap();
    // B1 and B2: their bottoms lie above the bucket by the lift.
    const double bottomTop = viewHeight() - (kBucketHeight + kBottomAreaLift) * h - shortSide;
    switch (areaIndex) {
        case 0:
            // Areas 0 and 6 mirror each other about the centre: at a scale of 1 they start at x =
            // 455 and x = 195, both at y = 830 - 326 - 80 = 424, leaving 40 between them.
            return {width / 2 + kFootOffset * w, bottomTop, longSide, shortSide};
        case 1:
            return {width - kEdgeInset * w - shortSide, kSideAreaTop * h, shortSide, longSide};
        case 2:
            return {width - gap - longSide, kEdgeInset * h, longSide, shortSide};
        case 3:
            return {width - 2 * gap - 2 * longSide, kEdgeInset * h, longSide, shortSide};
        case 4:
            return {width - 3 * gap - 3 * longSide, kEdgeInset * h, longSide, shortSide};
        case 5:
            return {kEdgeInset * w, kSideAreaTop * h, shortSide, longSide};
        case 6:
            return {width / 2 - kFootOffset * w - longSide, bottomTop, longSide, shortSide};
        default:
            return {};
    }
}

AreaDropOutcome decideAreaDrop(int dragSourceArea, int targetArea, std::size_t devicesInTarget) {
    // This test has to come before the capacity test: an icon let go over its own full area simply
    // stays there, without the limit message.
    if (dragSourceArea == targetArea) {
        return AreaDropOutcome::none;
    }
    // The count is taken before the new device is added, so an area holding two accepts a third
    // and an area holding three refuses.
    if (devicesInTarget >= kAreaCapacity) {
        return AreaDropOutcome::limit;
    }
    return AreaDropOutcome::accept;
}

SubDeviceModelList bucketDevices(const SubDeviceModelList& unplaced) {
    SubDeviceModelList shown;
    for (const auto& subDevice : unplaced) {
        // Each device is compared with those already kept, so the first of several equal ones
        // stays and the order of the rest is unchanged.
        const bool repeated = std::ranges::any_of(shown, [&](const auto& taken) {
            return taken->pid == subDevice->pid && taken->deviceIndex == subDevice->deviceIndex &&
                   taken->isSameMac(subDevice->mac);
        });
        if (!repeated) {
            shown.push_back(subDevice);
        }
    }
    return shown;
}

QFont SubDeviceAreaView::labelFont() const {
    return appFont(m_ui.textSizes().size23());
}

// The bucket title, the label strip of the upright areas and the icons below that strip all take
// their height from here, so a change of font moves them together.
double SubDeviceAreaView::labelHeight() const {
    return QFontMetricsF(labelFont()).height();
}

SubDeviceAreaView::SubDeviceAreaView(const UiContext& ui, QWidget* parent)
    : QWidget(parent), m_ui(ui) {
    setObjectName(QStringLiteral("SubDeviceAreaView"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    m_geometry.w = scaleWidth(1);
    m_geometry.h = scaleHeight(1);
    setFixedSize(qRound(m_geometry.viewWidth()), qRound(m_geometry.viewHeight()));
    // Creates an empty list for each area and for the bucket. The lookups with at() elsewhere
    // throw on a missing key, so these entries must exist before the first layout or paint, even
    // when no inputs have been set.
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        m_areaDevices[area.index];
    }
    m_areaDevices[kUnplacedAreaIndex];
}

QSize SubDeviceAreaView::sizeHint() const {
    return {qRound(m_geometry.viewWidth()), qRound(m_geometry.viewHeight())};
}

// The lists must be rebuilt before the scroll is clamped, because the clamp measures the bucket's
// new content.
void SubDeviceAreaView::setInputs(Inputs inputs) {
    m_inputs = std::move(inputs);
    rebuildAreaDevices();
    scrollBucket(0);  // the bucket may have shrunk
    update();
}

void SubDeviceAreaView::rebuildAreaDevices() {
    // Only the lists are emptied; the keys stay, since they also define which area indexes are
    // known.
    for (auto& [index, list] : m_areaDevices) {
        list.clear();
    }
    // The models must not be null, as they are read without a check. One whose area index has no
    // list is left out of the board altogether.
    for (const auto& subDevice : m_inputs.subDeviceAreaModelList) {
        const auto slot = m_areaDevices.find(subDevice->areaIndex);
        if (slot != m_areaDevices.end()) {
            slot->second.push_back(subDevice);
        }
    }
}

QString SubDeviceAreaView::limitText() const {
    // The number shown comes from the inputs, while the refusal itself is decided by
    // kAreaCapacity; a change of the limit has to reach both.
    return appText(QStringLiteral("limitNumTip")) + QString::number(m_inputs.maxDevicesPerArea);
}

SubDeviceAreaView::DraggableDevice SubDeviceAreaView::buildDraggableDevice(
    const std::shared_ptr<SubDeviceModel>& subDevice, const QRectF& rect, int areaIndex) const {
    return {subDevice, rect, areaIndex};
}

// Lays the icons out in list order, each with kIconSpace on both sides, so an icon takes 50 + 2 *
// 3 = 56 design pixels along the row or column. Painting and hit testing both use these
// rectangles.
std::vector<SubDeviceAreaView::DraggableDevice> SubDeviceAreaView::buildAreaTarget(
    int areaIndex) const {
    std::vector<DraggableDevice> icons;
    const SubDeviceModelList& devices = m_areaDevices.at(areaIndex);
    const QRectF box = m_geometry.areaRect(areaIndex);
    const double w = m_geometry.w;
    const double h = m_geometry.h;
    const double space = SubDeviceAreaGeometry::kIconSpace * w;
    const QSizeF icon(SubDeviceAreaGeometry::kAreaIcon * w, SubDeviceAreaGeometry::kAreaIcon * h);
    if (SubDeviceAreaGeometry::isHorizontal(areaIndex)) {
        // A centred row; a full area leaves room for its label first.
        const double lead =
            devices.size() == kAreaCapacity ? SubDeviceAreaGeometry::kFullAreaLead * w : 0;
        // With three devices at a scale of 1 this is 32 + 3 * 56 = 200, leaving 10 at each end of
        // the 220 wide area. With one device there is no lead, so the total is 56 and the icon
        // sits exactly in the middle.
        const double total =
            lead + static_cast<double>(devices.size()) * (2 * space + icon.width());
        double x = box.center().x() - total / 2 + lead;
        for (const auto& subDevice : devices) {
            x += space;
            icons.push_back(buildDraggableDevice(
                subDevice, QRectF(QPointF(x, box.center().y() - icon.height() / 2), icon),
                areaIndex));
            x += icon.width() + space;
        }
    } else {
        // The label on top, the icons under it from the top.
        double y = box.top() + labelHeight();
        for (const auto& subDevice : devices) {
            y += space;
            icons.push_back(buildDraggableDevice(
                subDevice, QRectF(QPointF(box.center().x() - icon.width() / 2, y), icon),
                areaIndex));
            y += icon.height() + space;
        }
    }
    return icons;
}

QRectF SubDeviceAreaView::bucketTitleRect() const {
    const QRectF bucket = m_geometry.bucketRect();
    return {bucket.left(), bucket.top(), bucket.width(), labelHeight()};
}

QRectF SubDeviceAreaView::bucketRowRect() const {
    const QRectF title = bucketTitleRect();
    // The row is as high as one square icon, scaled by w in both directions; buildunDistributeView
    // takes the icon size back from this height.
    const double side = SubDeviceAreaGeometry::kBucketIcon * m_geometry.w;
    return {title.left(), title.bottom() + SubDeviceAreaGeometry::kBucketTitleGap * m_geometry.h,
            title.width(), side};
}

// Counts the devices without repeats, as the row shows them; counting the raw list would let the
// row scroll past its last icon. There is one gap fewer than icons: at a scale of 1 four take 600
// and fit in 750, while five take 450 + 320 = 770.
double SubDeviceAreaView::bucketContentWidth() const {
    const auto count =
        static_cast<double>(bucketDevices(m_areaDevices.at(kUnplacedAreaIndex)).size());
    if (count == 0) {
        return 0;
    }
    const double w = m_geometry.w;
    return count * SubDeviceAreaGeometry::kBucketIcon * w +
           (count - 1) * SubDeviceAreaGeometry::kBucketIconGap * w;
}

// Keeps the scroll between 0 and the part of the content that does not fit, so five icons at a
// scale of 1 can scroll by at most 20. A call with 0 just brings an old offset back into range.
void SubDeviceAreaView::scrollBucket(double by) {
    const double most = std::max(0.0, bucketContentWidth() - bucketRowRect().width());
    m_bucketScroll = std::clamp(m_bucketScroll + by, 0.0, most);
}

std::vector<SubDeviceAreaView::DraggableDevice> SubDeviceAreaView::buildunDistributeView() const {
    std::vector<DraggableDevice> icons;
    const QRectF row = bucketRowRect();
    const double side = row.height();
    // Scrolling shifts the rectangles themselves, so they may lie outside the row. Painting clips
    // them to the row, and mousePressEvent tests the row separately.
    double x = row.left() - m_bucketScroll;
    for (const auto& subDevice : bucketDevices(m_areaDevices.at(kUnplacedAreaIndex))) {
        icons.push_back(
            buildDraggableDevice(subDevice, QRectF(x, row.top(), side, side), kUnplacedAreaIndex));
        x += side + SubDeviceAreaGeometry::kBucketIconGap * m_geometry.w;
    }
    return icons;
}

std::vector<SubDeviceAreaView::DraggableDevice> SubDeviceAreaView::draggableDevices() const {
    std::vector<DraggableDevice> all;
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        std::vector<DraggableDevice> icons = buildAreaTarget(area.index);
        all.insert(all.end(), icons.begin(), icons.end());
    }
    std::vector<DraggableDevice> bucket = buildunDistributeView();
    all.insert(all.end(), bucket.begin(), bucket.end());
    return all;
}

std::optional<int> SubDeviceAreaView::areaAt(const QPointF& point) const {
    // The bucket is not among the areas tested, so a point over it gives no area and nothing can
    // be dropped there.
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        if (m_geometry.areaRect(area.index).contains(point)) {
            return area.index;
        }
    }
    return std::nullopt;
}

// Records where the device lies now, for dropOnArea to judge and to remove it from. The search
// compares objects, not identities, and leaves -1 when the object is in none of the lists.
void SubDeviceAreaView::beginDrag(const std::shared_ptr<SubDeviceModel>& subDevice) {
    // The page is told first: if it answers with new inputs straight away, the search below
    // already runs on the rebuilt lists.
    if (m_inputs.onDragStarted) {
        m_inputs.onDragStarted(subDevice);
    }
    m_dragSourceArea = -1;
    for (const auto& [index, list] : m_areaDevices) {
        if (std::ranges::find(list, subDevice) != list.end()) {
            m_dragSourceArea = index;  // the map runs 0..6, then 255
            break;
        }
    }
    m_dragged = subDevice;
    update();
}

// Moves the device between the local lists and reports it. A null device, an unknown area or the
// bucket as target changes nothing. The model's own area index is not written here, so the move
// lasts beyond the next setInputs only if the page's data reflects it.
void SubDeviceAreaView::dropOnArea(const std::shared_ptr<SubDeviceModel>& subDevice,
                                   int targetArea) {
    const auto target = m_areaDevices.find(targetArea);
    if (!subDevice || target == m_areaDevices.end() || targetArea == kUnplacedAreaIndex) {
        return;
    }
    // An accepted drop always has a target different from its source, so adding to one list and
    // erasing from the other below never touches the same list.
    switch (decideAreaDrop(m_dragSourceArea, targetArea, target->second.size())) {
        case AreaDropOutcome::none:
            return;
        case AreaDropOutcome::limit:
            showAreaLimitDialog();
            return;
        case AreaDropOutcome::accept:
            break;
    }
    target->second.push_back(subDevice);
    // With an unknown source (-1) there is no such list, and the device is only added to the
    // target.
    if (const auto source = m_areaDevices.find(m_dragSourceArea); source != m_areaDevices.end()) {
        if (const auto it = std::ranges::find(source->second, subDevice);
            it != source->second.end()) {
            source->second.erase(it);
        }
    }
    // The lists are complete before the page is called, so a callback that reads areaDevices or
    // sets new inputs finds the finished move.
    update();
    if (m_inputs.onAccept) {
        m_inputs.onAccept(subDevice, targetArea);
    }
}

// Runs after each drag, whether or not the drop was accepted. The icon reappears in whichever list
// holds it, so a refused or cancelled drag needs no undoing.
void SubDeviceAreaView::endDrag(const std::shared_ptr<SubDeviceModel>& subDevice) {
    m_dragged.reset();
    update();
    if (m_inputs.onDragEnd) {
        m_inputs.onDragEnd(subDevice);
    }
}

void SubDeviceAreaView::showAreaLimitDialog() {
    m_ui.dialogs().showAppDialog(
        this, createDialogCard(
                  m_ui, limitText(),
                  {dialogButton(m_ui, appText(QStringLiteral("cancel")), style::kDismissButton,
                                [ui = m_ui] { ui.dismissDialogs(); })}));
}

// The caller owns the returned object until it hands it to a QDrag.
QMimeData* SubDeviceAreaView::mimeDataFor(const SubDeviceModel& subDevice) {
    auto* mime = new QMimeData;
    mime->setData(kMimeType, subDeviceIdentity(subDevice).toUtf8());
    return mime;
}

std::shared_ptr<SubDeviceModel> SubDeviceAreaView::subDeviceFrom(const QMimeData* mime) const {
    if (mime == nullptr || !mime->hasFormat(kMimeType)) {
        return nullptr;
    }
    const QString identity = QString::fromUtf8(mime->data(kMimeType));
    // The icon that is moving is that very object; a drag from elsewhere is
    // found by its identity.
    if (m_dragged && subDeviceIdentity(*m_dragged) == identity) {
        return m_dragged;
    }
    for (const auto& subDevice : m_inputs.subDeviceAreaModelList) {
        if (subDeviceIdentity(*subDevice) == identity) {
            return subDevice;
        }
    }
    return nullptr;
}

void SubDeviceAreaView::mousePressEvent(QMouseEvent* event) {
    // A press that hits no icon must also forget the previous one, or a later move would start a
    // drag with it.
    m_pressed.reset();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPointF point = event->position();
    const QRectF row = bucketRowRect();
    for (const DraggableDevice& device : draggableDevices()) {
        // A bucket icon scrolled out of the row still has a rectangle, which may lie in the
        // visible space beside it; without this test an unseen icon could be grabbed.
        const bool visible = device.areaIndex != kUnplacedAreaIndex || row.contains(point);
        if (visible && device.rect.contains(point)) {
            m_pressed = device;
            m_pressPoint = point;
            return;
        }
    }
}

void SubDeviceAreaView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    // Small movements during a click do not start a drag; the distance is measured from the press,
    // not from the last move.
    if ((event->position() - m_pressPoint).manhattanLength() < QApplication::startDragDistance()) {
        return;
    }
    // The press is copied and cleared before the drag starts, because the drag runs its own event
    // loop and the button's release may never reach mouseReleaseEvent.
    const DraggableDevice device = *m_pressed;
    m_pressed.reset();
    runDrag(device, m_pressPoint);
}

void SubDeviceAreaView::mouseReleaseEvent(QMouseEvent*) {
    m_pressed.reset();
}

void SubDeviceAreaView::wheelEvent(QWheelEvent* event) {
    // Outside the row the event is passed on, so a surrounding scroll area can use it.
    if (!bucketRowRect().contains(event->position())) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // A sideways delta wins over a vertical one. One usual wheel notch is 120, which scrolls by 60
    // pixels; turning the wheel away from the user gives a positive delta and so moves back
    // towards the first icon.
    scrollBucket(-(delta.x() != 0 ? delta.x() : delta.y()) / 2.0);
    update();
    event->accept();
}

void SubDeviceAreaView::runDrag(const DraggableDevice& device, const QPointF& grabbedAt) {
    // This copy keeps the device alive while the drag runs, even if new inputs drop it from the
    // lists.
    const std::shared_ptr<SubDeviceModel> subDevice = device.subDevice;
    beginDrag(subDevice);
    const double side = SubDeviceAreaGeometry::kBucketIcon * m_geometry.w;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeDataFor(*subDevice));
    drag->setPixmap(dragPixmap(*subDevice, side));
    // Held where it was grabbed, in the larger picture.
    const QPointF offset = grabbedAt - device.rect.topLeft();
    // The grab point is scaled from the icon to the drag picture: at a scale of 1, a point 25 into
    // a 50 wide icon becomes 45 in the 90 wide picture.
    drag->setHotSpot(QPoint(qRound(offset.x() * side / device.rect.width()),
                            qRound(offset.y() * side / device.rect.height())));
    // exec returns only when the drag is over, and dropEvent and the page's callbacks run inside
    // it. The view may be destroyed meanwhile, so no member may be touched afterwards without this
    // check.
    const QPointer<SubDeviceAreaView> alive(this);
    drag->exec(Qt::MoveAction);
    if (alive) {
        endDrag(subDevice);
    }
}

void SubDeviceAreaView::dragEnterEvent(QDragEnterEvent* event) {
    // Judged by format alone, wherever the pointer enters: Qt sends no move events after a refused
    // enter, so a drag coming in between two areas has to be accepted here. dragMoveEvent then
    // checks the position.
    if (event->mimeData()->hasFormat(kMimeType)) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void SubDeviceAreaView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->mimeData()->hasFormat(kMimeType) && areaAt(event->position())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void SubDeviceAreaView::dropEvent(QDropEvent* event) {
    const std::optional<int> target = areaAt(event->position());
    const std::shared_ptr<SubDeviceModel> subDevice = subDeviceFrom(event->mimeData());
    if (!target || !subDevice) {
        event->ignore();
        return;
    }
    // The drop counts as taken even when dropOnArea then leaves the device where it was or shows
    // the limit message.
    event->acceptProposedAction();
    dropOnArea(subDevice, *target);
}

// Without a compositor the window that carries a drag picture fills what
// its picture leaves transparent (white) and cuts it by the picture's mask
// only where the desktop does so: the picture goes on an opaque square of
// the page's colour, which looks the same on every desktop.
QPixmap SubDeviceAreaView::dragPixmap(const SubDeviceModel& subDevice, double side) const {
    const QImage picture =
        devicePicture(subDevice, QSizeF(side, side), static_cast<int>(ImageFit::contain));
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels but painted in logical ones: a side of 90 on a screen
    // with ratio 2 gives 180 by 180 pixels. If the picture cannot be loaded, the plain square is
    // still dragged.
    QImage image((QSizeF(side, side) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(style::color(style::kPanel));
    if (!picture.isNull()) {
        QPainter painter(&image);
        painter.drawImage(QRectF(0, 0, side, side), picture);
    }
    return QPixmap::fromImage(image);
}

std::vector<SubDeviceAreaView::DraggableDevice> SubDeviceAreaView::keyboardDevices() const {
    std::vector<DraggableDevice> all;
    for (const int area : kKeyboardAreaOrder) {
        std::vector<DraggableDevice> icons = buildAreaTarget(area);
        all.insert(all.end(), icons.begin(), icons.end());
    }
    std::vector<DraggableDevice> bucket = buildunDistributeView();
    all.insert(all.end(), bucket.begin(), bucket.end());
    return all;
}

// The choice is kept as an identity and looked up anew each time, so it survives new inputs with
// other objects. An empty result means that nothing is chosen or that the chosen device is no
// longer shown.
std::optional<SubDeviceAreaView::DraggableDevice> SubDeviceAreaView::keyboardChosen() const {
    for (const DraggableDevice& device : keyboardDevices()) {
        if (subDeviceIdentity(*device.subDevice) == m_keyboardChosen) {
            return device;
        }
    }
    return std::nullopt;
}

// Steps through keyboardDevices as a ring; step is 1 or -1.
void SubDeviceAreaView::chooseByKeyboard(int step) {
    const std::vector<DraggableDevice> devices = keyboardDevices();
    if (devices.empty()) {
        return;
    }
    const auto count = static_cast<int>(devices.size());
    int at = -1;
    for (int i = 0; i < count; ++i) {
        if (subDeviceIdentity(*devices[static_cast<std::size_t>(i)].subDevice) ==
            m_keyboardChosen) {
            at = i;
        }
    }
    // Without a current choice, forward starts at the first icon and backward at the last. Adding
    // count keeps the sum from going negative: with five icons, one step back from 0 gives (0 - 1
    // + 5) % 5 = 4.
    const int next = at < 0 ? (step > 0 ? 0 : count - 1) : (at + step + count) % count;
    const DraggableDevice& chosen = devices[static_cast<std::size_t>(next)];
    m_keyboardChosen = subDeviceIdentity(*chosen.subDevice);
    // A lamp of the bucket scrolled out of its row comes into view.
    if (chosen.areaIndex == kUnplacedAreaIndex) {
        const QRectF row = bucketRowRect();
        if (chosen.rect.left() < row.left()) {
            // The difference is negative here and scrolls back just far enough. On the other side,
            // a fifth icon ending at 770 in a row of 750 scrolls by 20.
            scrollBucket(chosen.rect.left() - row.left());
        } else if (chosen.rect.right() > row.right()) {
            scrollBucket(chosen.rect.right() - row.right());
        }
    }
    update();
}

// Changes only the target. The lists stay as they are until the drop, so full areas can be passed
// over on the way. The ring closes, so a step forward from area 6 leads to area 5.
void SubDeviceAreaView::moveHeldByKeyboard(int step) {
    const auto count = static_cast<int>(kKeyboardAreaOrder.size());
    const auto at = std::ranges::find(kKeyboardAreaOrder, m_keyboardTarget);
    const int index =
        at == kKeyboardAreaOrder.end()
            ? (step > 0 ? 0 : count - 1)
            : (static_cast<int>(at - kKeyboardAreaOrder.begin()) + step + count) % count;
    m_keyboardTarget = kKeyboardAreaOrder[static_cast<std::size_t>(index)];
    update();
}

// The same key chooses, takes and drops: without a choice it only picks the first icon, the next
// press takes it, and the one after that drops it.
void SubDeviceAreaView::takeOrDropByKeyboard() {
    const std::optional<DraggableDevice> chosen = keyboardChosen();
    if (!chosen) {
        chooseByKeyboard(1);
        return;
    }
    if (!m_keyboardHolding) {
        m_keyboardHolding = true;
        // From the bucket it starts over the first area.
        m_keyboardTarget =
            chosen->areaIndex == kUnplacedAreaIndex ? kKeyboardAreaOrder[0] : chosen->areaIndex;
        beginDrag(chosen->subDevice);
        return;
    }
    // Cleared before the drop, because the limit dialog may take the focus and focusOutEvent would
    // otherwise put the device back in the middle of the drop.
    m_keyboardHolding = false;
    const std::shared_ptr<SubDeviceModel> subDevice = chosen->subDevice;
    dropOnArea(subDevice, m_keyboardTarget);
    endDrag(subDevice);
}

void SubDeviceAreaView::putBackHeld() {
    if (!m_keyboardHolding) {
        return;
    }
    m_keyboardHolding = false;
    if (const std::optional<DraggableDevice> chosen = keyboardChosen()) {
        endDrag(chosen->subDevice);
    } else if (m_dragged) {
        endDrag(m_dragged);
    }
}

void SubDeviceAreaView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // The keypad modifier is let through because arrow keys on a keypad carry it; arrows with
    // Shift, Ctrl or Alt go on to the base class.
    const bool modified =
        event->modifiers() != Qt::NoModifier && event->modifiers() != Qt::KeypadModifier;
    int step = 0;
    if (key == Qt::Key_Left || key == Qt::Key_Up) {
        step = -1;
    } else if (key == Qt::Key_Right || key == Qt::Key_Down) {
        step = 1;
    }
    if (!modified && step != 0 && !keyboardDevices().empty()) {
        m_keyboardHolding ? moveHeldByKeyboard(step) : chooseByKeyboard(step);
        return;
    }
    // Repeats are left out, or a key held down would take and drop the device over and over.
    if (!event->isAutoRepeat() &&
        (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        !keyboardDevices().empty()) {
        takeOrDropByKeyboard();
        return;
    }
    // Escape is used only while a device is held; otherwise it goes on, so that a surrounding
    // window can react to it.
    if (key == Qt::Key_Escape && m_keyboardHolding) {
        putBackHeld();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SubDeviceAreaView::focusInEvent(QFocusEvent* event) {
    m_keyboardFocus = isKeyboardFocusReason(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void SubDeviceAreaView::focusOutEvent(QFocusEvent* event) {
    // Without the focus no key could drop or release the held device, so it is put back first. A
    // mouse drag is not affected, since it never sets m_keyboardHolding.
    putBackHeld();
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

// The ring goes round the whole view while nothing is chosen, round the chosen icon, or round the
// target area while a device is held.
void SubDeviceAreaView::paintKeyboardFocus(QPainter& painter) const {
    if (!m_keyboardFocus || !hasFocus()) {
        return;
    }
    const std::optional<DraggableDevice> chosen = keyboardChosen();
    if (!chosen) {
        paintFocusRing(painter, QRectF(rect()), style::kFocusRingRadius);
        return;
    }
    if (!m_keyboardHolding) {
        paintFocusRing(painter, chosen->rect.adjusted(-2, -2, 2, 2), style::kFocusRingRadius);
        return;
    }
    // The held lamp over the area it would drop on.
    const QRectF area = m_geometry.areaRect(m_keyboardTarget);
    const QSizeF icon(SubDeviceAreaGeometry::kAreaIcon * m_geometry.w,
                      SubDeviceAreaGeometry::kAreaIcon * m_geometry.h);
    const QRectF box(area.center() - QPointF(icon.width() / 2, icon.height() / 2), icon);
    // The held device is drawn here because paintDevice leaves its own place empty. It sits in the
    // centre of the area, over any icons already there.
    const QImage image =
        devicePicture(*chosen->subDevice, box.size(), static_cast<int>(ImageFit::cover));
    if (!image.isNull()) {
        painter.drawImage(box, image);
    }
    paintFocusRing(painter,
                   area.adjusted(-kKeyboardRingOutset, -kKeyboardRingOutset, kKeyboardRingOutset,
                                 kKeyboardRingOutset),
                   SubDeviceAreaGeometry::kAreaRadius);
}

// Renders each combination of path, size, fit and pixel ratio once and keeps it for the life of
// the view, since painting asks for the same pictures every time. The ratio is in the key so that
// a move to a screen of another density renders a sharp picture.
QImage SubDeviceAreaView::devicePicture(const SubDeviceModel& subDevice, QSizeF size,
                                        int fit) const {
    const QString path = imageSourceFilePath(getProductImg(subDevice));
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1|%2x%3|%4|%5")
                            .arg(path)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(fit)
                            .arg(ratio);
    if (const auto cached = m_pictures.constFind(key); cached != m_pictures.constEnd()) {
        return *cached;
    }
    const auto picture = m_ui.pictures().load(path);
    QImage image = picture ? picture->render(size, static_cast<ImageFit>(fit), ratio) : QImage();
    // An empty image is stored too, so a picture that failed to load is not tried again at each
    // repaint.
    m_pictures.insert(key, image);
    return image;
}

void SubDeviceAreaView::paintLabel(QPainter& painter, const QRectF& box, const QString& text,
                                   Qt::Alignment alignment) const {
    painter.setFont(labelFont());
    // The text is drawn first as a shadow one pixel down and to the right, then in white on top,
    // to stay readable on any area colour.
    painter.setPen(style::color(style::kLabelShadow));
    painter.drawText(box.translated(1, 1), alignment, text);
    painter.setPen(style::color(style::kWhite));
    painter.drawText(box, alignment, text);
}

void SubDeviceAreaView::paintDevice(QPainter& painter, const DraggableDevice& device) const {
    // Compares the objects themselves. With no drag running m_dragged is null and matches none of
    // the devices.
    if (device.subDevice == m_dragged) {
        return;  // it follows the pointer; its place stays empty
    }
    const QImage image =
        devicePicture(*device.subDevice, device.rect.size(), static_cast<int>(ImageFit::cover));
    if (!image.isNull()) {
        painter.drawImage(device.rect, image);
    }
}

void SubDeviceAreaView::paintArea(QPainter& painter, int areaIndex) const {
    const QRectF box = m_geometry.areaRect(areaIndex);
    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(box, SubDeviceAreaGeometry::kAreaRadius,
                         SubDeviceAreaGeometry::kAreaRadius);
    painter.fillPath(shape, QColor::fromRgb(areaDrawColor(m_inputs.areaColorModel, areaIndex)));
    // Keeps the label and icons inside the rounded corners; the restore at the end lifts the clip,
    // which would otherwise cut off whatever is painted next.
    painter.setClipPath(shape);
    const QString label = getAreaName(areaIndex);
    if (SubDeviceAreaGeometry::isHorizontal(areaIndex)) {
        const double inset = kLabelInset * m_geometry.w;
        paintLabel(painter, box.adjusted(inset, 0, 0, 0), label, Qt::AlignLeft | Qt::AlignTop);
    } else {
        // The strip has the same height that buildAreaTarget leaves free above the first icon, so
        // label and icons do not overlap.
        paintLabel(painter, QRectF(box.left(), box.top(), box.width(), labelHeight()), label,
                   Qt::AlignHCenter | Qt::AlignTop);
    }
    for (const DraggableDevice& device : buildAreaTarget(areaIndex)) {
        paintDevice(painter, device);
    }
    painter.restore();
}

void SubDeviceAreaView::paintBucket(QPainter& painter) const {
    paintLabel(painter, bucketTitleRect(), getAreaName(kUnplacedAreaIndex),
               Qt::AlignLeft | Qt::AlignVCenter);
    const QRectF row = bucketRowRect();
    painter.save();
    // Icons partly scrolled out are cut at the row's edges instead of running into the space
    // beside the bucket.
    painter.setClipRect(row);
    for (const DraggableDevice& device : buildunDistributeView()) {
        paintDevice(painter, device);
    }
    painter.restore();
    const double content = bucketContentWidth();
    // The bar appears only when something can be scrolled, which also keeps the divisor most above
    // zero.
    if (content > row.width()) {
        // The thumb is to the row as the row is to the content: 750 * 750 / 770 is about 730.5.
        // The remaining 19.5 are its travel, so at the full scroll of 20 it ends exactly at the
        // row's right edge.
        const double thumb = row.width() * row.width() / content;
        const double most = content - row.width();
        const double left = row.left() + (row.width() - thumb) * m_bucketScroll / most;
        const QRectF bar(left, row.bottom() + kScrollBarHeight, thumb, kScrollBarHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kScrollThumb));
        painter.drawRoundedRect(bar, kScrollBarHeight / 2, kScrollBarHeight / 2);
    }
}

void SubDeviceAreaView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect());
    // The order is from back to front: the picture, the areas, the bucket, and last the focus ring
    // and held device, which must lie over everything else.
    paintAssetPicture(painter, m_ui.pictures(), m_geometry.pictureRect(), kPicture,
                      ImageFit::contain);
    for (const SubDeviceArea& area : kSubDeviceAreas) {
        paintArea(painter, area.index);
    }
    paintBucket(painter);
    paintKeyboardFocus(painter);
}

}  // namespace kelto
