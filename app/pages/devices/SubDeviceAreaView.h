#pragma once

#include "model/AreaColorModel.h"
#include "model/SubDeviceModel.h"
#include "ui/base/UiContext.h"

#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMimeData;

namespace kelto {

// Where the board's parts lie, in window pixels, for w and h window pixels
// per design pixel across and down. Areas are indexed by area index 0..6.
struct SubDeviceAreaGeometry {
    static constexpr double kViewWidth = 870;  // also the picture's width
    static constexpr double kPictureHeight = 620;
    static constexpr double kBucketHeight = 210;
    static constexpr double kBucketWidth = 750;
    static constexpr double kAreaLong = 220;
    static constexpr double kAreaShort = 80;
    static constexpr double kEdgeInset = 15;        // sides and top
    static constexpr double kSideAreaTop = 150;     // L1 and R1
    static constexpr double kFootOffset = 20;       // B1 and B2 from the centre line
    static constexpr double kBottomAreaLift = 116;  // B1 and B2 above the bucket
    static constexpr double kAreaIcon = 50;
    static constexpr double kIconSpace = 3;
    static constexpr double kFullAreaLead = 32;  // room for the label when an area is full
    static constexpr double kRowInset = 10;      // each side of a horizontal area's icon row
    static constexpr double kBucketIcon = 90;
    static constexpr double kBucketIconGap = 80;
    static constexpr double kBucketTitleGap = 25;
    static constexpr double kAreaRadius = 10;  // logical

    double w = 1;
    double h = 1;

    double viewWidth() const { return kViewWidth * w; }
    double viewHeight() const { return (kPictureHeight + kBucketHeight) * h; }
    // The gap between and around the three top areas.
    double topGap() const { return (viewWidth() - 3 * kAreaLong * w) / 4; }
    QRectF pictureRect() const { return {0, 0, viewWidth(), kPictureHeight * h}; }
    QRectF bucketRect() const;
    static bool isHorizontal(int areaIndex);
    QRectF areaRect(int areaIndex) const;
};

// What a drop on an area does.
enum class AreaDropOutcome {
    none,    // back on the area it came from
    limit,   // the area is full: the limit message
    accept,  // moved
};

inline constexpr std::size_t kAreaCapacity = 3;

// dragSourceArea is where the icon was when its drag started (-1 unknown).
AreaDropOutcome decideAreaDrop(int dragSourceArea, int targetArea, std::size_t devicesInTarget);

// The bucket's sub-devices without repeats: a sub-device is left out when
// one before it has the same type, device index and MAC.
SubDeviceModelList bucketDevices(const SubDeviceModelList& unplaced);

// The placement board of the area page: the monitor, the seven areas in
// their identification colours with the icons of their sub-devices, and the
// bucket of those not placed yet. Icons are dragged (the drag carries the
// sub-device's identity) from the bucket onto an area or from one area to
// another; the board refuses a fourth device on an area, and reports every
// accepted move to the page, which owns the placement. By keyboard, the
// arrows choose a lamp (around the monitor from the left, then the
// bucket), Space or Enter takes it, the arrows move it from area to area
// and Enter drops it there (Escape puts it back).
class SubDeviceAreaView : public QWidget {
    Q_OBJECT

public:
    using SubDeviceCallback = std::function<void(const std::shared_ptr<SubDeviceModel>&)>;
    using AcceptCallback = std::function<void(const std::shared_ptr<SubDeviceModel>&, int)>;

    static inline const QString kMimeType = QStringLiteral("application/x-kelto-subdevice");

    // The picture a dragged sub-device carries, `side` square and opaque.
    QPixmap dragPixmap(const SubDeviceModel& subDevice, double side) const;

    // What the page gives at every build.
    struct Inputs {
        SubDeviceModelList subDeviceAreaModelList;
        AreaColorModel areaColorModel;
        SubDeviceCallback onDragStarted;
        SubDeviceCallback onDragEnd;
        AcceptCallback onAccept;
        int maxDevicesPerArea = 3;  // the number the limit message shows
    };

    // One icon as it is laid out.
    struct DraggableDevice {
        std::shared_ptr<SubDeviceModel> subDevice;
        QRectF rect;
        int areaIndex = -1;  // 0..6, or 255 in the bucket
    };

    explicit SubDeviceAreaView(const UiContext& ui, QWidget* parent = nullptr);

    // The page's build: takes the inputs, refills areaDevices and repaints.
    void setInputs(Inputs inputs);

    const SubDeviceAreaGeometry& geometry() const { return m_geometry; }
    const std::map<int, SubDeviceModelList>& areaDevices() const { return m_areaDevices; }
    int dragSourceArea() const { return m_dragSourceArea; }
    // "limitNumTip" followed by the number.
    QString limitText() const;
    // Every icon in its place, areas first (B2 ... B1), then the bucket's.
    std::vector<DraggableDevice> draggableDevices() const;
    // The area under a point of the view, if any.
    std::optional<int> areaAt(const QPointF& point) const;

    // The steps of a drag; the mouse runs them around the drag itself.
    void beginDrag(const std::shared_ptr<SubDeviceModel>& subDevice);
    void dropOnArea(const std::shared_ptr<SubDeviceModel>& subDevice, int targetArea);
    void endDrag(const std::shared_ptr<SubDeviceModel>& subDevice);

    void showAreaLimitDialog();

    // What a drag carries, and the sub-device of the inputs it names.
    static QMimeData* mimeDataFor(const SubDeviceModel& subDevice);
    std::shared_ptr<SubDeviceModel> subDeviceFrom(const QMimeData* mime) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The icons in the keyboard's order: the areas around the monitor from
    // the left, then the bucket.
    std::vector<DraggableDevice> keyboardDevices() const;
    std::optional<DraggableDevice> keyboardChosen() const;
    void chooseByKeyboard(int step);
    void moveHeldByKeyboard(int step);
    void takeOrDropByKeyboard();
    void putBackHeld();
    void paintKeyboardFocus(QPainter& painter) const;

    void rebuildAreaDevices();
    // The icons of one area, laid out in its box.
    std::vector<DraggableDevice> buildAreaTarget(int areaIndex) const;
    DraggableDevice buildDraggableDevice(const std::shared_ptr<SubDeviceModel>& subDevice,
                                         const QRectF& rect, int areaIndex) const;
    // The bucket's icons along its scrolled row.
    std::vector<DraggableDevice> buildunDistributeView() const;
    QRectF bucketTitleRect() const;
    QRectF bucketRowRect() const;
    double bucketContentWidth() const;
    void scrollBucket(double by);
    void runDrag(const DraggableDevice& device, const QPointF& grabbedAt);

    void paintArea(QPainter& painter, int areaIndex) const;
    void paintBucket(QPainter& painter) const;
    void paintDevice(QPainter& painter, const DraggableDevice& device) const;
    void paintLabel(QPainter& painter, const QRectF& box, const QString& text,
                    Qt::Alignment alignment) const;
    QImage devicePicture(const SubDeviceModel& subDevice, QSizeF size, int fit) const;
    QFont labelFont() const;
    double labelHeight() const;

    UiContext m_ui;
    SubDeviceAreaGeometry m_geometry;
    Inputs m_inputs;
    std::map<int, SubDeviceModelList> m_areaDevices;
    int m_dragSourceArea = -1;
    std::shared_ptr<SubDeviceModel> m_dragged;  // its place stays empty while it moves
    std::optional<DraggableDevice> m_pressed;
    QPointF m_pressPoint;
    double m_bucketScroll = 0;
    QString m_keyboardChosen;   // the identity of the lamp the arrows chose
    int m_keyboardTarget = -1;  // while a lamp is held: the area it would drop on
    bool m_keyboardHolding = false;
    bool m_keyboardFocus = false;
    mutable QHash<QString, QImage> m_pictures;  // rendered, by path, size and fit
};

}  // namespace kelto
