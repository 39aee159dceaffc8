#include "ui/KeyboardFocus.h"

#include <QAbstractScrollArea>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kelto {

namespace {

// A control that Tab stops at. Scroll areas take the focus by default but
// show nothing for it: their contents are walked instead.
bool isReachable(const QWidget* widget) {
    return widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           qobject_cast<const QAbstractScrollArea*>(widget) == nullptr;
}

bool isShownChild(const QWidget* child) {
    return !child->isWindow() && child->isVisible();
}

// Where the controls in widget stand, in its parent's coordinates: its own
// box for a control, the box round its controls for a container, none when
// it holds no control.
std::optional<QRect> controlsRect(const QWidget* widget) {
    if (isReachable(widget)) {
        return widget->geometry();
    }
    std::optional<QRect> round;
    for (const QObject* object : widget->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || !isShownChild(child)) {
            continue;
        }
        if (const std::optional<QRect> inner = controlsRect(child)) {
            const QRect placed = inner->translated(widget->geometry().topLeft());
            round = round ? round->united(placed) : placed;
        }
    }
    return round;
}

constexpr const char* kCoversSiblings = "keltoCoversSiblings";

bool coversSiblings(const QWidget* child) {
    return child->property(kCoversSiblings).toBool();
}

// The shown child widgets of parent that are or hold a control, in rows
// from the top, each row from the left; children that share a place keep
// their order. A container is placed where its controls stand, so a
// background holds no place and a page that fills the window comes after
// the button laid over its corner.
std::vector<QWidget*> readingOrder(const QWidget* parent) {
    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    std::vector<Placed> children;
    for (QObject* object : parent->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child == nullptr || !isShownChild(child)) {
            continue;
        }
        // Children come in stacking order: a covering layer hides those
        // before it.
        if (coversSiblings(child)) {
            children.clear();
        }
        if (const std::optional<QRect> rect = controlsRect(child)) {
            children.push_back({child, *rect});
        }
    }
    // From the top; of two that start together, the one whose middle is
    // higher (a bar laid over a page) first.
    std::stable_sort(children.begin(), children.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top()
                                            : a.rect.center().y() < b.rect.center().y();
    });
    std::vector<QWidget*> ordered;
    ordered.reserve(children.size());
    auto rowStart = children.begin();
    while (rowStart != children.end()) {
        const int rowMiddle = rowStart->rect.center().y();
        auto rowEnd = std::find_if(rowStart, children.end(), [rowMiddle](const Placed& p) {
            return p.rect.top() > rowMiddle;
        });
        std::stable_sort(rowStart, rowEnd, [](const Placed& a, const Placed& b) {
            return a.rect.left() < b.rect.left();
        });
        for (auto it = rowStart; it != rowEnd; ++it) {
            ordered.push_back(it->widget);
        }
        rowStart = rowEnd;
    }
    return ordered;
}

void collect(QWidget* widget, std::vector<QWidget*>& out) {
    for (QWidget* child : readingOrder(widget)) {
        if (isReachable(child)) {
            out.push_back(child);
        } else {
            collect(child, out);
        }
    }
}

}  // namespace

std::vector<QWidget*> keyboardFocusOrder(QWidget* root) {
    std::vector<QWidget*> order;
    if (root != nullptr && root->isVisible()) {
        collect(root, order);
    }
    return order;
}

QWidget* nextKeyboardFocus(QWidget* root, QWidget* current, bool forward) {
    const std::vector<QWidget*> order = keyboardFocusOrder(root);
    if (order.empty()) {
        return nullptr;
    }
    // Inside a control (its editor, say) counts as on it.
    auto at = order.end();
    for (QWidget* w = current; w != nullptr && at == order.end() && w != root;
         w = w->parentWidget()) {
        at = std::find(order.begin(), order.end(), w);
    }
    if (at == order.end()) {
        return forward ? order.front() : order.back();
    }
    const auto index = static_cast<std::size_t>(at - order.begin());
    const std::size_t count = order.size();
    return order[forward ? (index + 1) % count : (index + count - 1) % count];
}

bool moveKeyboardFocus(QWidget* root, bool forward) {
    QWidget* current = root->focusWidget();
    if (current == nullptr && root->window() != nullptr) {
        current = root->window()->focusWidget();
    }
    QWidget* target = nextKeyboardFocus(root, current, forward);
    if (target == nullptr) {
        return false;
    }
    const bool byKeyboard = current == nullptr || current->isVisible();
    target->setFocus(!byKeyboard ? Qt::OtherFocusReason
                     : forward   ? Qt::TabFocusReason
                                 : Qt::BacktabFocusReason);
    return true;
}

void setCoversSiblings(QWidget* layer) {
    layer->setProperty(kCoversSiblings, true);
}

QWidget* arrowNeighbour(QWidget* from, int key) {
    QWidget* parent = from != nullptr ? from->parentWidget() : nullptr;
    if (parent == nullptr) {
        return nullptr;
    }
    const bool across = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool ahead = key == Qt::Key_Right || key == Qt::Key_Down;
    if (!across && key != Qt::Key_Up && key != Qt::Key_Down) {
        return nullptr;
    }
    const QRect here = from->geometry();
    QWidget* best = nullptr;
    double bestScore = std::numeric_limits<double>::max();
    for (QWidget* sibling : readingOrder(parent)) {
        if (sibling == from || !isReachable(sibling)) {
            continue;
        }
        const QRect there = sibling->geometry();
        // Along the arrow, and off its line: a neighbour lies ahead, and on
        // the same row (column) as far as the two overlap.
        const int along = across ? there.center().x() - here.center().x()
                                 : there.center().y() - here.center().y();
        const bool overlaps = across ? there.top() <= here.bottom() && here.top() <= there.bottom()
                                     : there.left() <= here.right() && here.left() <= there.right();
        if ((ahead ? along <= 0 : along >= 0) || !overlaps) {
            continue;
        }
        const int off = across ? there.center().y() - here.center().y()
                               : there.center().x() - here.center().x();
        const double score = std::abs(along) + 2.0 * std::abs(off);
        if (score < bestScore) {
            bestScore = score;
            best = sibling;
        }
    }
    return best;
}

}  // namespace kelto
