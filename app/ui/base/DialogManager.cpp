#include "ui/base/DialogManager.h"

#include "ui/KeyboardFocus.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/ControlPainting.h"

#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace kelto {

DialogRoute::DialogRoute(QWidget* window, QWidget* dialog) : QWidget(window), m_dialog(dialog) {
    setObjectName(QStringLiteral("dialogRoute"));
    setCoversSiblings(this);
    dialog->setParent(this);
    m_returnFocus = window->focusWidget();
    if (const auto* control = qobject_cast<const ControlWidget*>(m_returnFocus.data())) {
        m_returnRing = control->showsFocusRing();
    }
    setGeometry(window->rect());
    window->installEventFilter(this);
    // A dialog closed by its own code takes its barrier with it.
    connect(dialog, &QObject::destroyed, this, [this] { dismiss(); });
    dialog->show();
    placeDialog();
    show();
    raise();
    // The barrier takes the keys, unless the dialog has a field to type into.
    if (auto* field = dialog->findChild<QLineEdit*>()) {
        field->setFocus(Qt::PopupFocusReason);
    } else {
        setFocus();
    }
}

// The dialog dies with the layer: its end must not call back into a layer
// that is half destroyed.
DialogRoute::~DialogRoute() {
    if (m_dialog) {
        disconnect(m_dialog, nullptr, this, nullptr);
    }
}

void DialogRoute::dismiss() {
    if (m_dismissed) {
        return;
    }
    m_dismissed = true;
    // Hiding the focused barrier would pass the focus on as if by Tab, and the
    // next control would show its keyboard focus ring.
    if (hasFocus()) {
        clearFocus();
    }
    hide();
    if (m_returnFocus && m_returnFocus->isVisible() && m_returnFocus->isEnabled()) {
        m_returnFocus->setFocus(m_returnRing ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
    Q_EMIT dismissed();
    deleteLater();
}

bool DialogRoute::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void DialogRoute::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), style::color(style::kDialogBarrier));
}

void DialogRoute::resizeEvent(QResizeEvent*) {
    placeDialog();
}

void DialogRoute::placeDialog() {
    if (m_dialog) {
        const QSize size = m_dialog->size();
        m_dialog->move((width() - size.width()) / 2, (height() - size.height()) / 2);
    }
}

// The barrier is not dismissible: taps outside the card end here.
void DialogRoute::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void DialogRoute::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void DialogRoute::wheelEvent(QWheelEvent* event) {
    event->accept();
}

bool DialogRoute::focusNextPrevChild(bool next) {
    moveKeyboardFocus(this, next);
    return true;
}

void DialogManager::showAppDialog(QWidget* context, QWidget* dialog) {
    closeAllDialogs();
    if (!dialog) {
        return;
    }
    if (!context) {
        delete dialog;
        return;
    }
    // Until it is shown the dialog waits, hidden, in the window, so that it
    // goes with the window; the push is bound to it.
    dialog->hide();
    dialog->setParent(context->window());
    const QPointer<QWidget> host(context);
    m_context.scheduler().after(kShowDelayMs, dialog, [this, host, dialog] {
        if (!host) {
            dialog->deleteLater();
            return;
        }
        auto* route = new DialogRoute(host->window(), dialog);
        m_openDialogs.push_back({m_nextKey++, route});
    });
}

void DialogManager::closeAllDialogs() {
    std::vector<OpenDialog> open;
    open.swap(m_openDialogs);
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->route && !it->route->isDismissed()) {
            it->route->dismiss();
        }
    }
}

std::vector<DialogManager::DialogKey> DialogManager::openDialogs() const {
    std::vector<DialogKey> keys;
    keys.reserve(m_openDialogs.size());
    for (const OpenDialog& open : m_openDialogs) {
        keys.push_back(open.key);
    }
    return keys;
}

DialogRoute* DialogManager::routeOf(DialogKey key) const {
    for (const OpenDialog& open : m_openDialogs) {
        if (open.key == key) {
            return open.route && !open.route->isDismissed() ? open.route.data() : nullptr;
        }
    }
    return nullptr;
}

LoadingDialog::LoadingDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("loadingDialog"));
    const int side = qRound(scaleWidth(style::kLoadingBoxSize));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TranslucentBackground);
    auto* spin = new QVariantAnimation(this);
    spin->setStartValue(0.0);
    spin->setEndValue(1.0);
    spin->setDuration(1400);
    spin->setLoopCount(-1);
    connect(spin, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_phase = value.toDouble();
        update();
    });
    spin->start();
}

// An arc that turns while it grows and shrinks, as an indeterminate ring.
void LoadingDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double stroke = scaleWidth(style::kLoadingStroke);
    const QRectF ring = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
    QPen pen(style::color(style::kAccent), stroke);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double sweep = 40 + 230 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
    const double start = 90 - m_phase * 720;
    painter.drawArc(ring, qRound(start * 16), qRound(-sweep * 16));
}

void showLoadingDialog(DialogManager& dialogs, QWidget* context) {
    dialogs.showAppDialog(context, new LoadingDialog);
}

}  // namespace kelto
