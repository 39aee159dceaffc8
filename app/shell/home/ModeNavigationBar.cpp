/*
 * Paints the home page's mode bar and turns input on it into callbacks. setItems makes new items
 * only when the list of tabs changed and otherwise just sets their marks. Items report taps and
 * hovers to the bar, which passes them on; the selected and hovered indexes belong to the caller
 * and come back with the next setItems. After new items are made, the bar takes the hover from the
 * pointer's place and watches the application's events until the pointer leaves that item. layOut
 * places the items from the top down and the power button at the foot.
 */
#include "shell/home/ModeNavigationBar.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelto {

namespace {

QString powerPicture(bool on) {
    return on ? QStringLiteral("assets/images/power.png")
              : QStringLiteral("assets/images/power_off.png");
}

}  // namespace

// The name has three uses: the picture's file name, the object name and the key of the label's
// text.
ModeBarItem::ModeBarItem(const UiContext& ui, int tabIndex, const QString& name, QWidget* parent)
    : ControlWidget(parent),
      m_ui(ui),
      m_tabIndex(tabIndex),
      m_name(name),
      m_icon(new QvImageView(
          ui, ImageSourceType::asset, QStringLiteral("assets/images/%1.png").arg(name),
          QSizeF(scaleWidth(style::kModeBarIconSize), scaleWidth(style::kModeBarIconSize)),
          ImageFit::contain, this)) {
    setObjectName(name);
    // Without this the icon would take the pointer's events from the item, and widgetAt in
    // itemUnderPointer would find the icon instead of the item.
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ModeBarItem::setMarks(bool selected, bool hovered) {
    // setItems calls this for each item every time, so unchanged marks must not cause a repaint.
    if (selected == m_selected && hovered == m_hovered) {
        return;
    }
    m_selected = selected;
    m_hovered = hovered;
    update();
}

void ModeBarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected || m_hovered) {
        // The band is rounded on the right only.
        const QRectF band(0, 0, scaleWidth(style::kModeBarBandWidth), height());
        // A fully rounded band is joined with a square-cornered block over its left end: at a
        // height of 60 the radius is 30, and the block covers x from 0 to 30. The winding rule is
        // needed because the default odd-even rule would leave a hole where the two overlap.
        const double radius = band.height() / 2;
        QPainterPath path;
        path.addRoundedRect(band, radius, radius);
        path.addRect(QRectF(0, 0, radius, band.height()));
        path.setFillRule(Qt::WindingFill);
        painter.fillPath(path.simplified(),
                         style::color(m_selected ? style::kModeBarBand : style::kInactive));
    }
    if (m_selected) {
        painter.fillRect(QRectF(0, 0, scaleWidth(style::kModeBarStripWidth), height()),
                         style::color(style::kAccent));
    }
    const QString label = appText(m_name);
    painter.setPen(style::color(style::kWhite));
    painter.setFont(appFont(m_ui.textSizes().size21()));
    const double textLeft = scaleWidth(style::kModeBarLeadingGap + style::kModeBarIconSize +
                                       style::kModeBarIconTextGap);
    // A name without a translated text is shown as it is, so an item is not left without a label.
    painter.drawText(QRectF(textLeft, 0, width() - textLeft, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, label.isEmpty() ? m_name : label);
    if (showsFocusRing()) {
        const QRectF band(0, 0, scaleWidth(style::kModeBarBandWidth), height());
        // Drawn one pixel inside the band so that the widget's edge does not cut the ring off.
        paintFocusRing(painter, band.adjusted(1, 1, -1, -1), band.height() / 2);
    }
}

void ModeBarItem::resizeEvent(QResizeEvent*) {
    const QSizeF icon = m_icon->boxSize();
    m_icon->setGeometry(qRound(scaleWidth(style::kModeBarLeadingGap)),
                        qRound((height() - icon.height()) / 2), qRound(icon.width()),
                        qRound(icon.height()));
}

void ModeBarItem::hoverChanged(bool hovered) {
    if (onHover) {
        onHover(m_tabIndex, hovered);
    }
}

void ModeBarItem::activate(const QPointF&) {
    if (onTap) {
        onTap(m_tabIndex);
    }
}

ModeNavigationBar::ModeNavigationBar(const UiContext& ui, QWidget* parent)
    : QWidget(parent),
      m_ui(ui),
      m_power(new QvImageView(
          ui, ImageSourceType::asset, powerPicture(true),
          QSizeF(scaleHeight(style::kPowerButtonSize), scaleHeight(style::kPowerButtonSize)),
          ImageFit::contain, this)) {
    setObjectName(QStringLiteral("modeNavigationBar"));
    m_power->setObjectName(QStringLiteral("powerButton"));
    m_power->setTappable(true);
    connect(m_power, &QvImageView::tapped, this, [this] {
        if (onPowerTap) {
            onPowerTap();
        }
    });
}

void ModeNavigationBar::setItems(const std::vector<Item>& items, int selectedIndex,
                                 int hoveredIndex) {
    // Items are compared by tab index and order: going from 0, 1, 2 to 0, 2 makes new ones. The
    // name is not compared, so a new name under the same index keeps the old item.
    bool same = items.size() == m_items.size();
    for (std::size_t i = 0; same && i < items.size(); ++i) {
        same = m_items[i]->tabIndex() == items[i].tabIndex;
    }
    if (!same) {
        for (ModeBarItem* item : m_items) {
            delete item;
        }
        m_items.clear();
        for (const Item& item : items) {
            auto* widget = new ModeBarItem(m_ui, item.tabIndex, item.name, this);
            widget->onTap = [this](int tab) {
                if (onTap) {
                    onTap(tab);
                }
            };
            widget->onHover = [this](int tab, bool entered) {
                if (onHover) {
                    onHover(tab, entered);
                }
            };
            // A child added to a parent that is already visible stays hidden until it is shown.
            widget->show();
            m_items.push_back(widget);
        }
        // The new items need their geometry before itemUnderPointer can test the pointer against
        // them.
        layOut();
        // New items under a pointer that stood still get no enter event, and
        // the one that was hovered is gone without a leave: the hover is
        // taken from where the pointer is now.
        const int underPointer = itemUnderPointer();
        if (underPointer != hoveredIndex && onHover) {
            // The leave is reported before the enter. With tab 2 hovered before and the pointer
            // now over tab 4, the caller gets (2, false) and then (4, true).
            if (hoveredIndex >= 0) {
                onHover(hoveredIndex, false);
            }
            if (underPointer >= 0) {
                onHover(underPointer, true);
            }
        }
        // The marks below use the corrected index at once, without waiting for the caller to hand
        // it back.
        hoveredIndex = underPointer;
        // Qt sends that item no leave either, as it never entered it: the
        // pointer's next move anywhere takes the hover again.
        setTakenHover(underPointer);
    }
    for (ModeBarItem* item : m_items) {
        const bool selected = item->tabIndex() == selectedIndex;
        // Selection wins: an item under the pointer that is also selected is not marked as
        // hovered.
        item->setMarks(selected, !selected && item->tabIndex() == hoveredIndex);
    }
}

void ModeNavigationBar::setTakenHover(int tabIndex) {
    // The filter on qApp sees the whole application's events, so it is there only while a hover is
    // held. Going from -1 to 3 installs it, 3 to 5 changes just the index, and 5 to -1 removes it.
    if ((m_takenHover >= 0) != (tabIndex >= 0)) {
        if (tabIndex >= 0) {
            qApp->installEventFilter(this);
        } else {
            qApp->removeEventFilter(this);
        }
    }
    m_takenHover = tabIndex;
}

bool ModeNavigationBar::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
        case QEvent::Leave:
        case QEvent::HoverEnter:
        case QEvent::HoverLeave:
        case QEvent::HoverMove:
        case QEvent::MouseMove: {
            const int underPointer = itemUnderPointer();
            if (underPointer != m_takenHover) {
                // The held hover is cleared before the callback, because onHover may lead back
                // into setItems, which can take a new hover that must not be overwritten. Only the
                // leave is reported here; an item the pointer moves onto gets its own enter event
                // from Qt.
                const int left = m_takenHover;
                setTakenHover(-1);
                if (onHover) {
                    onHover(left, false);
                }
            }
            break;
        }
        default:
            break;
    }
    // The events are only watched, so they go on to the widgets they were meant for.
    return QWidget::eventFilter(watched, event);
}

int ModeNavigationBar::itemUnderPointer() const {
    if (!isVisible()) {
        return -1;
    }
    const QPoint pointer = QCursor::pos();
    for (ModeBarItem* item : m_items) {
        // The rectangle alone is not enough: widgetAt rules out an item that another widget, such
        // as a dialog, covers at that point.
        if (item->rect().contains(item->mapFromGlobal(pointer)) &&
            QApplication::widgetAt(pointer) == item) {
            return item->tabIndex();
        }
    }
    return -1;
}

void ModeNavigationBar::setPowerOn(bool on) {
    // m_powerOn starts as true to match the picture given in the constructor; the picture is set
    // again only when the state changes.
    if (on != m_powerOn) {
        m_powerOn = on;
        m_power->setSource(ImageSourceType::asset, powerPicture(on));
    }
}

void ModeNavigationBar::setTopWidget(QWidget* widget) {
    if (widget == m_topWidget) {
        return;
    }
    if (m_topWidget) {
        // The former widget is only hidden and stays a child of the bar, so it can be set again
        // later.
        m_topWidget->hide();
    }
    m_topWidget = widget;
    if (m_topWidget) {
        m_topWidget->setParent(this);
        // setParent hides a widget, so it has to be shown again afterwards.
        m_topWidget->show();
    }
    layOut();
}

void ModeNavigationBar::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(style::kPanel));
}

void ModeNavigationBar::resizeEvent(QResizeEvent*) {
    layOut();
}

void ModeNavigationBar::layOut() {
    // y stays unrounded while it adds up, so rounding errors do not grow down the bar. With a step
    // of 70.4 the third item lies 140.8 below the first and is placed at 141, where rounded steps
    // would give 140.
    double y = scaleHeight(style::kModeBarTopGap);
    if (m_topWidget) {
        const QSize hint = m_topWidget->sizeHint();
        m_topWidget->setGeometry((width() - hint.width()) / 2, qRound(y), hint.width(),
                                 hint.height());
        y += hint.height() + scaleHeight(style::kModeBarItemGap);
    }
    const double itemHeight = scaleHeight(style::kModeBarItemHeight);
    for (ModeBarItem* item : m_items) {
        item->setGeometry(0, qRound(y), width(), qRound(itemHeight));
        y += itemHeight + scaleHeight(style::kModeBarItemGap);
    }
    const QSizeF power = m_power->boxSize();
    m_power->setGeometry(
        qRound((width() - power.width()) / 2),
        qRound(height() - power.height() - scaleHeight(style::kPowerButtonBottomGap)),
        qRound(power.width()), qRound(power.height()));
}

}  // namespace kelto
