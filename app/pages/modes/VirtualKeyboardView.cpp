/*
 * Turns taps on drawn keys and mouse buttons into a list of codes, and paints a row of framed
 * labels joined by plus signs. VirtualInputView does the shared work: a tap runs the cap's choose
 * function on the list, refresh() rebuilds the options of every cap from it, and the callback then
 * receives it. The keyboard and mouse views add the caps in their constructors and supply
 * capOptions() and the geometry, which rely on the caps staying in the order they were added.
 * CombinationLabelView is separate from them and uses one layout function for both its size and
 * its painting.
 */
#include "pages/modes/VirtualKeyboardView.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/KeyCapView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kelto {

namespace {

int rowUnits(const std::vector<VirtualKey>& row) {
    int units = 0;
    for (const VirtualKey& key : row) {
        units += key.widthUnits;
    }
    return units;
}

bool containsCode(const std::vector<int>& list, int code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

// The mouse: the buttons take the upper 4/10, the body the rest.
constexpr double kButtonShare = 0.4;
constexpr double kMouseCorner = 90;

}  // namespace

// No caps are added here: addCap() calls capOptions(), which the subclasses implement, so it has
// to wait for their constructors.
VirtualInputView::VirtualInputView(const UiContext& ui, std::vector<int>& pressList,
                                   int maxKeyCount, OnChanged onChanged, QWidget* parent)
    : QWidget(parent),
      m_ui(ui),
      m_pressList(pressList),
      m_maxKeyCount(maxKeyCount),
      m_onChanged(std::move(onChanged)) {
    setAttribute(Qt::WA_TranslucentBackground);
    m_isFull = static_cast<int>(m_pressList.size()) >= m_maxKeyCount;
}

KeyCapView* VirtualInputView::addCap(Cap cap, void (*choose)(std::vector<int>&, int, bool)) {
    // Copied out because the callback outlives the cap parameter.
    const int code = cap.code;
    cap.view = new KeyCapView(
        m_ui, capOptions(cap),
        [this, code, choose](bool chosen) {
            // The caps are refreshed before the callback runs, so whoever is told of the change
            // finds them already matching the list.
            choose(m_pressList, code, chosen);
            refresh();
            if (m_onChanged) {
                m_onChanged(m_pressList);
            }
        },
        this);
    // Stored only once the view is set, since refresh() and capOf() use the pointer of each stored
    // cap without a check.
    m_caps.push_back(cap);
    return cap.view;
}

void VirtualInputView::applyShared(KeyCapOptions& options, int code) const {
    // The caller must set options.enabled before this, because a disabled cap is never shown as
    // selected, even if its code is in the list.
    options.selected = options.enabled && containsCode(m_pressList, code);
    options.fontSize = m_ui.textSizes().size18();
    options.limitReached = m_isFull;
    options.limitText = keyLimitText(m_maxKeyCount);
    options.showLimitToast = true;
    options.selectOnly = false;
}

// All caps are rebuilt and not just the tapped one, because reaching or leaving the limit changes
// limitReached on each of them. With a limit of 3, the third code in the list sets it everywhere.
void VirtualInputView::refresh() {
    m_isFull = static_cast<int>(m_pressList.size()) >= m_maxKeyCount;
    for (const Cap& cap : m_caps) {
        cap.view->setOptions(capOptions(cap));
    }
}

KeyCapView* VirtualInputView::capOf(int code) const {
    for (const Cap& cap : m_caps) {
        // Disabled caps are skipped, so a code that only a blank place carries gives null.
        if (cap.enabled && cap.code == code) {
            return cap.view;
        }
    }
    return nullptr;
}

VirtualKeyboardView::VirtualKeyboardView(const UiContext& ui, std::vector<int>& pressList,
                                         int maxKeyCount, OnChanged onChanged, QWidget* parent)
    : VirtualInputView(ui, pressList, maxKeyCount, std::move(onChanged), parent) {
    setObjectName(QStringLiteral("virtualKeyboard"));
    int row = 0;
    int place = 0;
    for (const std::vector<VirtualKey>& keys : virtualKeyboardRows()) {
        int column = 0;
        for (const VirtualKey& key : keys) {
            // place runs on across the rows and is what capOptions() later uses to find the key
            // again. Blank places are named by row and column, which keeps their names distinct
            // even where they share a code.
            KeyCapView* view = addCap({nullptr, key.code, key.enabled, place++}, &chooseKeyCode);
            view->setObjectName(key.enabled
                                    ? QStringLiteral("virtualKey_%1").arg(key.code)
                                    : QStringLiteral("virtualKeyEmpty_%1_%2").arg(row).arg(column));
            ++column;
        }
        ++row;
    }
}

namespace {

// Finds a key by its running number, taking off the length of each row passed: after a first row
// of 14 keys, place 15 becomes index 1 of the second. place must not be negative; a number past
// the end gives the last key.
const VirtualKey& placeAt(int place) {
    for (const std::vector<VirtualKey>& row : virtualKeyboardRows()) {
        if (place < static_cast<int>(row.size())) {
            return row[static_cast<std::size_t>(place)];
        }
        place -= static_cast<int>(row.size());
    }
    return virtualKeyboardRows().back().back();
}

}  // namespace

KeyCapOptions VirtualKeyboardView::capOptions(const Cap& cap) const {
    const VirtualKey& key = placeAt(cap.place);
    KeyCapOptions options;
    options.label = key.label;
    options.enabled = key.enabled;
    applyShared(options, key.code);
    return options;
}

void VirtualKeyboardView::resizeEvent(QResizeEvent*) {
    const auto& rows = virtualKeyboardRows();
    const double rowHeight = height() / static_cast<double>(rows.size());
    // Walks m_caps in step with the rows, so the loops must visit the keys in the same order as
    // the constructor did.
    std::size_t index = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Each row has its own unit, so it fills the whole width however many units it holds.
        const double unit = width() / static_cast<double>(rowUnits(rows[r]));
        int units = 0;
        for (const VirtualKey& key : rows[r]) {
            // Both edges are rounded from the running total and not from a single key's width, so
            // neighbours share an edge and no gap builds up. Three keys of one unit in 100 pixels
            // get the edges 0, 33, 67 and 100.
            const int left = static_cast<int>(std::lround(units * unit));
            units += key.widthUnits;
            const int right = static_cast<int>(std::lround(units * unit));
            const int top = static_cast<int>(std::lround(static_cast<double>(r) * rowHeight));
            const int bottom =
                static_cast<int>(std::lround(static_cast<double>(r + 1) * rowHeight));
            m_caps[index++].view->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

VirtualMouseView::VirtualMouseView(const UiContext& ui, std::vector<int>& pressList,
                                   int maxKeyCount, OnChanged onChanged, QWidget* parent)
    : VirtualInputView(ui, pressList, maxKeyCount, std::move(onChanged), parent) {
    setObjectName(QStringLiteral("virtualMouse"));
    // The last number of each cap is its place, which picks the rounded corners in capOptions().
    // It also equals the cap's index in m_caps, which resizeEvent() uses, so the order of these
    // calls matters.
    addCap({nullptr, leftMouseButtonCode(), true, 0}, &chooseMouseButton)
        ->setObjectName(QStringLiteral("virtualMouseLeft"));
    addCap({nullptr, rightMouseButtonCode(), true, 1}, &chooseMouseButton)
        ->setObjectName(QStringLiteral("virtualMouseRight"));
    // The body: a cap that is never chosen and takes no taps.
    addCap({nullptr, -1, false, 2}, &chooseMouseButton)
        ->setObjectName(QStringLiteral("virtualMouseBody"));
}

KeyCapOptions VirtualMouseView::capOptions(const Cap& cap) const {
    KeyCapOptions options;
    // Set first because applyShared() reads it to decide on the selection.
    options.enabled = cap.enabled;
    applyShared(options, cap.code);
    if (cap.place == 0) {
        options.topLeft = kMouseCorner;
    } else if (cap.place == 1) {
        options.topRight = kMouseCorner;
    } else {
        options.bottomLeft = kMouseCorner;
        options.bottomRight = kMouseCorner;
    }
    return options;
}

void VirtualMouseView::resizeEvent(QResizeEvent*) {
    const int buttons = static_cast<int>(std::lround(height() * kButtonShare));
    const int half = width() / 2;
    m_caps[0].view->setGeometry(0, 0, half, buttons);
    // The right button takes the remainder, so an odd width leaves no free column: 101 splits into
    // 50 and 51. Likewise a height of 200 gives 80 to the buttons and 120 to the body.
    m_caps[1].view->setGeometry(half, 0, width() - half, buttons);
    m_caps[2].view->setGeometry(0, buttons, width(), height() - buttons);
}

namespace {

constexpr double kLabelPaddingX = 10;
constexpr double kLabelPaddingY = 4;
constexpr double kKeyboardLabelGap = 8;
constexpr double kLabelFrame = 1;
constexpr double kLabelRadius = 4;

// Boxes stand one per label in label order, and joiners hold the places of the plus signs between
// them. All start from the origin 0, 0, so the painter has to shift them.
struct LabelLayout {
    std::vector<QRectF> boxes;
    std::vector<QRectF> joiners;
    QSizeF size;
};

// Lays the labels out from left to right. With padding 10, gap 8, a plus 9 wide and texts 30 and
// 20 wide, the first box is 50 wide, the joiner takes 25, the second box starts at 75 and is 40
// wide, and the total is 115.
LabelLayout layOutLabels(const QFont& font, const QStringList& labels) {
    const QFontMetricsF metrics(font);
    const double padX = scaleWidth(kLabelPaddingX);
    const double padY = scaleHeight(kLabelPaddingY);
    const double gap = scaleWidth(kKeyboardLabelGap);
    const double boxHeight = metrics.height() + 2 * padY;
    const double plus = metrics.horizontalAdvance(QStringLiteral("+"));
    LabelLayout layout;
    double x = 0;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            layout.joiners.emplace_back(x, 0, plus + 2 * gap, boxHeight);
            x += plus + 2 * gap;
        }
        const double width = metrics.horizontalAdvance(labels[i]) + 2 * padX;
        layout.boxes.emplace_back(x, 0, width, boxHeight);
        x += width;
    }
    // Without labels both width and height are zero.
    layout.size = QSizeF(x, labels.isEmpty() ? 0 : boxHeight);
    return layout;
}

}  // namespace

CombinationLabelView::CombinationLabelView(const UiContext& ui, QWidget* parent)
    : QWidget(parent), m_ui(ui) {
    setObjectName(QStringLiteral("combinationLabel"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void CombinationLabelView::setLabels(const QStringList& labels) {
    // Unchanged labels cost neither a new layout nor a repaint.
    if (labels == m_labels) {
        return;
    }
    m_labels = labels;
    updateGeometry();
    update();
}

QSize CombinationLabelView::sizeHint() const {
    const QSizeF size = layOutLabels(appFont(m_ui.textSizes().size18()), m_labels).size;
    // Rounded up with two spare pixels, so the centred row keeps about one pixel free on each
    // side. With no labels the hint is 2 by 2.
    return {static_cast<int>(std::ceil(size.width())) + 2,
            static_cast<int>(std::ceil(size.height())) + 2};
}

void CombinationLabelView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = appFont(m_ui.textSizes().size18());
    painter.setFont(font);
    const LabelLayout layout = layOutLabels(font, m_labels);
    // The row is centred in whatever size the widget was given; in a narrower widget the offset
    // turns negative and both ends are cut alike.
    const QPointF origin((width() - layout.size.width()) / 2,
                         (height() - layout.size.height()) / 2);
    const QColor white = style::color(style::kWhite);
    for (std::size_t i = 0; i < layout.boxes.size(); ++i) {
        const QRectF box = layout.boxes[i].translated(origin);
        const double half = kLabelFrame / 2;
        painter.setPen(QPen(white, kLabelFrame));
        painter.setBrush(Qt::NoBrush);
        // A pen draws half its width on each side of the path, so the frame is pulled in by half
        // to stay inside the box.
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), kLabelRadius, kLabelRadius);
        painter.drawText(box, Qt::AlignCenter, m_labels[static_cast<qsizetype>(i)]);
    }
    for (const QRectF& joiner : layout.joiners) {
        painter.setPen(white);
        painter.drawText(joiner.translated(origin), Qt::AlignCenter, QStringLiteral("+"));
    }
}

}  // namespace kelto
