/*
 * Shows the special tab: a nested navigator fills the page and a column of product items lies over
 * its left side. Items pass taps and hovers to the shared page state, which records the choice or
 * the hovered identity and has the navigator open the product's page. updatePage brings the item
 * widgets in line with the state's model list, and an item picks its fill while painting by
 * comparing its identity with the two the state holds. The bar is in no layout, so it is placed by
 * hand after an update or a resize.
 */
#include "pages/devices/SpecialProductHomePage.h"

#include "core/ProductCatalogue.h"
#include "pages/devices/DevicePagesStyle.h"
#include "pages/devices/SpecialProductPageNavigation.h"
#include "ui/AppText.h"
#include "ui/NumberedNames.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kelto {

namespace ds = devices::style;

SpecialBarItem::SpecialBarItem(SpecialProductHomePageState& state, QWidget* parent)
    : ControlWidget(parent), m_state(state) {
    setObjectName(QStringLiteral("SpecialBarItem"));
    auto* column = new QVBoxLayout(this);
    const double padding = scaleWidth(ds::kSpecialItemPadding);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(scaleHeight(ds::kSpecialItemGap));
    m_picture = new QvImageView(UiContext(state.context()), ImageSourceType::asset, QString(),
                                QSizeF(scaleWidth(ds::kSpecialItemPictureWidth),
                                       scaleHeight(ds::kSpecialItemPictureHeight)),
                                ImageFit::cover, this);
    // The picture and the name let mouse events through, so presses and hovers land on the item
    // itself.
    m_picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_name = new QLabel(this);
    m_name->setFont(appFont(scaleHeight(ds::kSpecialItemText)));
    m_name->setStyleSheet(ds::labelStyleSheet(ds::kWhite));
    m_name->setAlignment(Qt::AlignCenter);
    m_name->setWordWrap(true);
    m_name->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(m_picture, 0, Qt::AlignHCenter);
    column->addWidget(m_name);
}

void SpecialBarItem::setModel(const SpecialViewModel& model, const QString& shownName) {
    // An equal model keeps the loaded picture. The text is set outside this test because the
    // number in the shown name depends on the other items, and the repaint because the fill
    // depends on the state's selection and hover.
    if (!(m_model == model)) {
        m_model = model;
        m_picture->setSource(model.picture.type, model.picture.path);
    }
    m_name->setText(shownName);
    update();
}

QString SpecialBarItem::shownName() const {
    return m_name->text();
}

QRgb SpecialBarItem::fill() const {
    // The selection is tested first, so the chosen item keeps its accent fill while the mouse is
    // over it.
    if (m_model.productIdentityID == m_state.selectedIdentityID()) {
        return ds::kAccent;
    }
    if (m_model.productIdentityID == m_state.hoverIdentityID()) {
        return ds::kSpecialItemHover;
    }
    return ds::kPanel;
}

void SpecialBarItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(fill()));
    const double radius = scaleHeight(ds::kSpecialItemRadius);
    painter.drawRoundedRect(rect(), radius, radius);
    if (showsFocusRing()) {
        paintFocusRing(painter, QRectF(rect()).adjusted(1, 1, -1, -1), radius);
    }
}

void SpecialBarItem::activate(const QPointF&) {
    // Without force, a tap on the item whose page is already current pushes no second route.
    m_state.selectSpecialViewModel(m_model, false);
}

void SpecialBarItem::hoverChanged(bool hovered) {
    if (hovered) {
        m_state.setHoverIdentityID(m_model.productIdentityID);
    } else {
        // The item names itself, so a leave that arrives after the next item's enter does not wipe
        // that item's hover.
        m_state.clearHoverIdentityID(m_model.productIdentityID);
    }
}

SpecialProductHomePage::SpecialProductHomePage(QWidget* parent)
    : StatefulPage(std::make_unique<SpecialProductHomePageState>(ThreadContext::current()),
                   parent) {
    setObjectName(SpecialProductHomePageState::kKey);
    m_navigation = new SpecialProductPageNavigation(state().navigatorKey(), content());
    state().setPageNavigation(m_navigation);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigation);

    m_bar = new QWidget(content());
    m_bar->setObjectName(QStringLiteral("SpecialProductHomePage-bar"));
    m_barColumn = new QVBoxLayout(m_bar);
    m_barColumn->setContentsMargins(0, scaleHeight(ds::kSpecialBarTop), 0, 0);
    m_barColumn->setSpacing(scaleHeight(ds::kSpecialBarGap));
    // The stretch stays last in the column: items are inserted in front of it and so gather at the
    // top.
    m_barColumn->addStretch();
    m_bar->hide();
}

// The state's close at the end must not push a blank page into a widget
// tree that is going away.
SpecialProductHomePage::~SpecialProductHomePage() {
    state().setPageNavigation(nullptr);
}

void SpecialProductHomePage::updatePage() {
    const auto& models = state().specialViewModelList();
    // Items are reused by position. Going from 3 models to 2 deletes just the last widget, and the
    // remaining two take over whatever models now stand at their places.
    while (m_items.size() < models.size()) {
        auto* item = new SpecialBarItem(state(), m_bar);
        m_barColumn->insertWidget(static_cast<int>(m_items.size()), item);
        m_items.push_back(item);
    }
    while (m_items.size() > models.size()) {
        delete m_items.back();
        m_items.pop_back();
    }
    QStringList names;
    QStringList keys;
    for (const SpecialViewModel& model : models) {
        names.push_back(model.productName);
        keys.push_back(model.productIdentityID);
    }
    // names and keys run parallel to the models, so entry i of the result belongs to model i. The
    // keys tell products with equal names apart.
    const QStringList shown = numberedNames(state().context().service<NameNumbers>(), names, keys);
    for (std::size_t i = 0; i < models.size(); ++i) {
        m_items[i]->setModel(models[i], shown[static_cast<qsizetype>(i)]);
    }
    // One product needs no choice: its page alone is shown.
    m_bar->setVisible(models.size() >= 2);
    placeBar();
}

void SpecialProductHomePage::resizeEvent(QResizeEvent* event) {
    StatefulPage::resizeEvent(event);
    placeBar();
}

void SpecialProductHomePage::placeBar() {
    const int width = static_cast<int>(scaleWidth(ds::kSpecialBarWidth));
    // The height follows the content area, and raising the bar keeps the navigator from covering
    // it.
    m_bar->setGeometry(static_cast<int>(scaleWidth(ds::kSpecialBarLeft)), 0, width,
                       content()->height());
    m_bar->raise();
}

}  // namespace kelto
