/*
 * Builds dialog cards: a rounded white panel whose title, content and button row sit in a
 * scrolling column. The create functions fill an AlertDialogOptions from defaults() and hand it to
 * the BaseAlertDialog constructor, which does all the layout at once and then fits the card's
 * height to it. Later changes to the widgets do not run that fitting again. Content and buttons
 * come as raw pointers and join the card's widget tree through the layouts. ScrollRow stands
 * apart, as a sideways strip with its own layout.
 */
#include "ui/base/BaseAlertDialog.h"

#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/WrappedLabel.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace kelto {
namespace {

// The label has no parent yet; the layout it is added to gives it one.
QLabel* blackText(const UiContext& ui, const QString& text, int weight, const char* objectName) {
    auto* label = new QLabel(text);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setFont(appFont(ui.textSizes().size23(), weight));
    label->setStyleSheet(style::labelStyleSheet(style::kBlack));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

int textWidthOf(const AlertDialogOptions& options) {
    // A width of 600 with side margins of 40, for example, leaves 520 for the text.
    return qRound(options.width - 2 * scaleWidth(style::kDialogTextSideMargin));
}

void addGap(QBoxLayout* layout, double gap) {
    if (gap > 0) {
        layout->addSpacing(qRound(gap));
    }
}

}  // namespace

// The height stays 0 here, so the caller sets it; the title gap is taken unscaled, unlike the
// width.
AlertDialogOptions AlertDialogOptions::defaults() {
    AlertDialogOptions options;
    options.width = scaleWidth(style::kDialogWidth);
    options.titleGap = style::kDialogTitleGap;
    return options;
}

BaseAlertDialog::BaseAlertDialog(const UiContext& ui, AlertDialogOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)) {
    setObjectName(QStringLiteral("alertDialog"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(qRound(m_options.width), qRound(m_options.height));

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("alertDialogBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without the transparent rule the scroll area's own background could cover the rounded card
    // drawn in paintEvent().
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                         "{ background: transparent; }") +
                          style::scrollBarStyleSheet());
    scroll->setGeometry(rect());

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(qRound(m_options.paddingLeft), 0, qRound(m_options.paddingRight), 0);
    column->setSpacing(0);
    const Qt::Alignment across = m_options.crossAxisAlignment;
    addGap(column, m_options.topGap);
    if (m_options.showTitle) {
        m_title = blackText(ui, m_options.title, QFont::Bold, "dialogTitle");
        fitWrappedLabel(m_title, textWidthOf(m_options));
        column->addWidget(m_title, 0, across);
        addGap(column, m_options.titleGap);
    }
    QWidget* content = m_options.content ? m_options.content : new QWidget;
    column->addWidget(content, 0, across);
    addGap(column, m_options.bottomGap);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Equal stretches before, between and after the buttons share the free width: two buttons with
    // 300 pixels to spare get 100 on each side and 100 between.
    row->addStretch(1);
    for (QWidget* button : m_options.buttons) {
        row->addWidget(button);
        row->addStretch(1);
    }
    column->addLayout(row);
    // Takes up the height left in a card taller than its body, so the column stays at the top.
    column->addStretch(1);
    scroll->setWidget(body);
    // A card too short for its body grows, so that its buttons stay in sight
    // with the bottom gap under them too; only a body taller than the tallest
    // card scrolls.
    const int bodyHeight = body->sizeHint().height();
    if (bodyHeight > height()) {
        const int tallest = qRound(scaleHeight(style::kDialogMaxHeight));
        // With a body of 300, a bottom gap of 35 and a limit of 600, the card becomes 335 high; a
        // body of 590 would need 625 and gets 600.
        const int grown = bodyHeight + qRound(std::max(0.0, m_options.bottomGap));
        setFixedHeight(std::min(tallest, grown));
        // The scroll area is not in a layout, so it has to be given the new size by hand.
        scroll->setGeometry(rect());
        if (grown <= tallest) {
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
    }
}

void BaseAlertDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The corners outside the path are left unpainted and show what lies behind.
    card.addRoundedRect(QRectF(rect()), style::kDialogRadius, style::kDialogRadius);
    painter.fillPath(card, style::color(style::kWhite));
}

BaseAlertDialog* createTextDialogCard(const UiContext& ui, const QString& title,
                                      const QString& text, std::vector<QWidget*> buttons) {
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = title;
    options.height = scaleHeight(style::kTextDialogHeight);
    options.topGap = scaleHeight(style::kTextDialogTopGap);
    options.bottomGap = scaleHeight(style::kTextDialogBottomGap);
    // No text (an answer that is all title): no text line under the title.
    if (!text.isEmpty()) {
        QLabel* label = blackText(ui, text, QFont::Normal, "dialogText");
        fitWrappedLabel(label, textWidthOf(options));
        options.content = label;
    }
    options.buttons = std::move(buttons);
    return new BaseAlertDialog(ui, std::move(options));
}

BaseAlertDialog* createDialogCard(const UiContext& ui, const QString& title,
                                  std::vector<QWidget*> buttons) {
    // content stays null, for which the constructor puts an empty widget under the title.
    AlertDialogOptions options = AlertDialogOptions::defaults();
    options.title = title;
    options.height = scaleHeight(style::kTextDialogHeight);
    options.topGap = scaleHeight(style::kTextDialogTopGap);
    options.bottomGap = scaleHeight(style::kTextDialogBottomGap);
    options.buttons = std::move(buttons);
    return new BaseAlertDialog(ui, std::move(options));
}

ScrollRow::ScrollRow(std::vector<QWidget*> children, double spacing,
                     Qt::Alignment mainAxisAlignment, QWidget* parent)
    : QScrollArea(parent) {
    setObjectName(QStringLiteral("scrollRow"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget "
                                 "{ background: transparent; }") +
                  style::scrollBarStyleSheet());
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, qRound(scaleHeight(style::kScrollRowBottomMargin)));
    row->setSpacing(qRound(spacing));
    // Centred children get a stretch at both ends, right-aligned ones before them and left-aligned
    // ones after them, which pushes them to their side.
    if (mainAxisAlignment & (Qt::AlignHCenter | Qt::AlignRight)) {
        row->addStretch(1);
    }
    for (QWidget* child : children) {
        row->addWidget(child);
    }
    if (mainAxisAlignment & (Qt::AlignHCenter | Qt::AlignLeft)) {
        row->addStretch(1);
    }
    // setWidget() comes after the strip has its layout, as QScrollArea requires of a widget it is
    // to show.
    setWidget(strip);
}

}  // namespace kelto
