/*
 * Shows a value in a field and opens a popup list to choose another. DropdownChoice holds the
 * state of the open list without any widget: its items, the highlight and whether a choice still
 * counts. DropdownMenu draws that state and feeds pointer and keys into it, then reports to the
 * field through menuChose() or, when it hides, menuDismissed(). openMenu() must fill the choice
 * before it builds the menu, which takes its height from the number of items.
 */
#include "ui/widgets/DropdownField.h"

#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kelto {

namespace {
constexpr char kExpandPicture[] = "assets/images/expand.png";
}

void DropdownChoice::open(const QStringList& items, const QString& value) {
    m_open = true;
    m_items = items;
    // A value that is not in the list gives -1, no highlight; of equal items the first is marked.
    m_highlighted = static_cast<int>(items.indexOf(value));
}

void DropdownChoice::highlight(int index) {
    // Any index outside the list clears the highlight, so callers may pass on -1 from a missed hit
    // test.
    m_highlighted = (index >= 0 && index < m_items.size()) ? index : -1;
}

void DropdownChoice::moveHighlight(int step) {
    if (m_items.isEmpty()) {
        return;
    }
    // With no highlight the walk starts just outside the list: in four items, down goes from -1 to
    // 0 and up from 4 to 3. The clamp then stops at the ends without wrapping.
    const int from =
        m_highlighted < 0 ? (step > 0 ? -1 : static_cast<int>(m_items.size())) : m_highlighted;
    m_highlighted = std::clamp(from + step, 0, static_cast<int>(m_items.size()) - 1);
}

std::optional<QString> DropdownChoice::choose(int index) {
    // A closed list gives nothing, so one opening yields at most one choice.
    if (!m_open || index < 0 || index >= m_items.size()) {
        return std::nullopt;
    }
    m_open = false;
    return m_items.at(index);
}

void DropdownChoice::dismiss() {
    m_open = false;
    m_highlighted = -1;
}

// The opened list: a popup under the field, closed by a choice, by Escape
// or by a click anywhere outside it.
class DropdownMenu final : public QWidget {
public:
    explicit DropdownMenu(DropdownField& field)
        : QWidget(&field, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
          m_field(field) {
        setObjectName(QStringLiteral("dropdownMenu"));
        setAttribute(Qt::WA_TranslucentBackground);
        setMouseTracking(true);
        const int rows = static_cast<int>(field.m_choice.items().size());
        m_itemHeight = scaleHeight(style::kMenuItemHeight);
        // Rounded up so that the last row is whole: three rows of 30.5 and a padding of 4 make
        // 99.5, so 100.
        resize(field.width(),
               static_cast<int>(std::ceil(rows * m_itemHeight + 2 * style::kMenuPadding)));
    }

    // The field is going away: no more reports to it.
    void detach() { m_detached = true; }

    int itemAt(const QPointF& position) const {
        if (!rect().contains(position.toPoint())) {
            return -1;
        }
        // floor and not a bare cast, which would turn the top padding into row 0. With a padding
        // of 4 and rows of 30, y = 2 gives -1 and y = 35 gives 1; the bottom padding gives the
        // item count, which the next test turns into -1.
        const int index =
            static_cast<int>(std::floor((position.y() - style::kMenuPadding) / m_itemHeight));
        return index < m_field.m_choice.items().size() ? index : -1;
    }
    QRectF itemRect(int index) const {
        return QRectF(style::kMenuPadding, style::kMenuPadding + index * m_itemHeight,
                      width() - 2 * style::kMenuPadding, m_itemHeight);
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        // Over the padding or off the menu this is -1, so the highlight goes out and Enter then
        // chooses nothing.
        m_field.m_choice.highlight(itemAt(event->position()));
        update();
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (!rect().contains(event->position().toPoint())) {
            close();  // outside: the popup's click that dismisses
            return;
        }
        m_pressedItem = itemAt(event->position());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const int index = itemAt(event->position());
        // Press and release must meet on the same row. The release of a click that opened the menu
        // has no press here and chooses nothing.
        if (index >= 0 && index == m_pressedItem) {
            m_field.menuChose(index);
        }
        m_pressedItem = -1;
    }
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
            case Qt::Key_Up:
                m_field.m_choice.moveHighlight(-1);
                update();
                break;
            case Qt::Key_Down:
                m_field.m_choice.moveHighlight(1);
                update();
                break;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                // With nothing highlighted this passes -1, which is refused, and the menu stays
                // open.
                m_field.menuChose(m_field.m_choice.highlighted());
                break;
            case Qt::Key_Escape:
                close();
                break;
            default:
                QWidget::keyPressEvent(event);
        }
    }
    // Both hide() and close() lead here, so one report serves a choice, Escape and a click
    // outside.
    void hideEvent(QHideEvent*) override {
        if (!m_detached) {
            m_field.menuDismissed();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(style::color(style::kMenuFill));
        painter.drawRoundedRect(QRectF(rect()), style::kMenuRadius, style::kMenuRadius);
        painter.setFont(appFont(m_field.m_ui.textSizes().size23()));
        const double side = scaleWidth(style::kDropdownPadding);
        const QStringList& items = m_field.m_choice.items();
        for (int i = 0; i < items.size(); ++i) {
            const QRectF row = itemRect(i);
            if (i == m_field.m_choice.highlighted()) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(style::color(style::kMenuHover));
                painter.drawRoundedRect(row, style::kMenuItemRadius, style::kMenuItemRadius);
            }
            painter.setPen(style::color(style::kWhite));
            // The row already starts one menu padding in, so that is taken off the left: with a
            // side of 12 and a padding of 4 the text starts at 4 + 8 = 12.
            const QRectF text = row.adjusted(side - style::kMenuPadding, 0, -side, 0);
            painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(items.at(i), Qt::ElideRight,
                                                              static_cast<int>(text.width())));
        }
    }

private:
    DropdownField& m_field;
    double m_itemHeight = 0;
    int m_pressedItem = -1;
    bool m_detached = false;
};

DropdownField::DropdownField(const UiContext& ui, QString value, QStringList items,
                             std::function<void(const QString&)> onChanged, double width,
                             double height, QRgb colour, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_value(std::move(value)),
      m_items(std::move(items)),
      m_onChanged(std::move(onChanged)),
      m_colour(colour) {
    setFixedSize(static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height)));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

// The menu refers to the field's members, so it has to go before them; left to QWidget it would be
// deleted with the other children, after the members. It is detached first so that it reports
// nothing to a field being destroyed.
DropdownField::~DropdownField() {
    if (m_menu) {
        m_menu->detach();
        delete m_menu.data();
    }
}

// Changes the shown text only: onChanged is not called, and an open menu keeps its highlight.
void DropdownField::setValue(const QString& value) {
    m_value = value;
    update();
}

// An open menu keeps the list it was opened with, as m_choice has its own copy; the new items show
// at the next opening.
void DropdownField::setItems(const QStringList& items) {
    m_items = items;
    update();
}

QWidget* DropdownField::menu() const {
    return m_menu.data();
}

QSize DropdownField::sizeHint() const {
    return size();
}

void DropdownField::activate(const QPointF&) {
    openMenu();
}

void DropdownField::openMenu() {
    // One menu at a time, and none for an empty list.
    if (m_menu || m_items.isEmpty()) {
        return;
    }
    m_choice.open(m_items, m_value);
    m_menu = new DropdownMenu(*this);
    // The field's bottom left corner in screen coordinates, as a popup is a window of its own.
    m_menu->move(mapToGlobal(QPoint(0, height())));
    m_menu->show();
    m_menu->setFocus(Qt::PopupFocusReason);
    update();
}

void DropdownField::keyPressEvent(QKeyEvent* event) {
    // Up and Down open the list here and so never walk to a neighbour; Left and Right still do,
    // through ControlWidget.
    if (isInteractive() && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        openMenu();
        return;
    }
    ControlWidget::keyPressEvent(event);
}

void DropdownField::menuChose(int index) {
    // The text is a copy, so it stays good if a callback replaces the items.
    const std::optional<QString> chosen = m_choice.choose(index);
    if (!chosen) {
        return;
    }
    // Hiding reports the dismissal, which lets the menu go.
    if (m_menu) {
        m_menu->hide();
    }
    // The callbacks come after the menu has been let go. m_value is not changed here: the owner
    // calls setValue() to show the choice.
    if (m_onChanged) {
        m_onChanged(*chosen);
    }
    if (m_onChosenIndex) {
        m_onChosenIndex(index);
    }
}

void DropdownField::menuDismissed() {
    // After a choice the list is already closed, so this runs only for Escape or a click outside.
    if (m_choice.isOpen()) {
        m_choice.dismiss();
    }
    if (m_menu) {
        // Deleted later because this is called from the menu's own hideEvent. The pointer is
        // cleared at once, so that openMenu() can build a new menu straight away.
        m_menu->deleteLater();
        m_menu = nullptr;
    }
    update();
}

void DropdownField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    // Half the height at most, which gives a low field round ends.
    const double radius = std::min(style::kDropdownRadius, box.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(style::color(m_colour));
    painter.drawRoundedRect(box, radius, radius);
    // The tint stays while the menu is open, wherever the pointer is.
    if (isHovered() || m_menu) {
        painter.setBrush(style::color(style::kHoverTint));
        painter.drawRoundedRect(box, radius, radius);
    }

    // The content sits at the right-hand centre: the value, then the arrow.
    const double side = scaleWidth(style::kDropdownPadding);
    const QSizeF arrow(scaleWidth(style::kDropdownArrow), scaleHeight(style::kDropdownArrow));
    const QRectF arrowBox(box.right() - side - arrow.width(), box.center().y() - arrow.height() / 2,
                          arrow.width(), arrow.height());
    paintAssetPicture(painter, m_ui.pictures(), arrowBox, QString::fromLatin1(kExpandPicture));
    if (!m_value.isEmpty()) {
        painter.setPen(style::color(style::kWhite));
        painter.setFont(appFont(m_ui.textSizes().size23()));
        // The value gets what the arrow leaves. In a field 200 wide with a side of 10, an arrow of
        // 20 and a gap of 5, the arrow starts at 170 and the text runs from 10 to 165.
        const QRectF text(
            box.left() + side, box.top(),
            arrowBox.left() - scaleWidth(style::kDropdownArrowGap) - box.left() - side,
            box.height());
        painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter,
                         painter.fontMetrics().elidedText(m_value, Qt::ElideRight,
                                                          static_cast<int>(text.width())));
    }
    if (showsFocusRing()) {
        paintFocusRing(painter, box, radius);
    }
}

}  // namespace kelto
