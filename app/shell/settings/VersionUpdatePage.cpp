/*
 * Lays out the version tab once in the constructor and fills it from the state in updatePage. The
 * constructor leaves empty spacers where the gaps belong; updatePage finds them again by their
 * position in the layouts, then sets sizes, fonts and texts at the current scale and language. A
 * click on the button goes to the state, and its result reaches the screen through tipKey at the
 * next updatePage.
 */
#include "shell/settings/VersionUpdatePage.h"

#include "shell/settings/SettingsWidgets.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/PillButton.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QLabel>

namespace kelto {

namespace {
// Design pixels, scaled in updatePage, except the radius, which goes to the panel unscaled.
constexpr double kVersionTopGap = 230;
constexpr double kCardWidth = 1260;
constexpr double kCardHeight = 300;
constexpr double kCardSidePadding = 50;
constexpr double kCardTopPadding = 45;
constexpr double kCardRadius = 10;  // logical
constexpr double kHeadingGap = 60;
constexpr double kVersionNameGap = 30;
constexpr double kTipGap = 5;
constexpr double kButtonWidth = 330;
constexpr double kButtonHeight = 50;
}  // namespace

// The card is the parent of the labels and the button, so m_card must stay declared before them in
// the class: members are initialised in declaration order.
VersionUpdatePage::VersionUpdatePage(QWidget* parent)
    : StatefulPage(std::make_unique<VersionUpdatePageState>(ThreadContext::current()), parent),
      m_card(new RoundedPanel(style::kPanel, kCardRadius, content())),
      m_heading(new QLabel(m_card)),
      m_appName(new QLabel(m_card)),
      m_tip(new QLabel(m_card)),
      m_version(new QLabel(m_card)),
      m_checkButton(new PillButton(m_card)) {
    setObjectName(QStringLiteral("VersionUpdatePage"));
    m_card->setObjectName(QStringLiteral("versionCard"));
    m_heading->setObjectName(QStringLiteral("versionHeading"));
    m_tip->setObjectName(QStringLiteral("versionTip"));
    m_version->setObjectName(QStringLiteral("versionNumber"));
    m_checkButton->setObjectName(QStringLiteral("versionCheckButton"));
    setTextColor(m_heading, style::kWhite);
    setTextColor(m_appName, style::kWhite);
    setTextColor(m_tip, style::kSecondaryText);
    setTextColor(m_version, style::kSecondaryText);

    auto* page = new QVBoxLayout(content());
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(0);  // the top gap, sized in updatePage
    page->addWidget(m_card, 0, Qt::AlignHCenter);
    page->addStretch(1);

    auto* card = new QVBoxLayout(m_card);
    card->setSpacing(0);
    card->addWidget(m_heading);
    // Position 1 of the card, between heading and row; updatePage gives it its height.
    card->addSpacing(0);
    auto* row = new QHBoxLayout();
    row->setSpacing(0);
    auto* names = new QVBoxLayout();
    names->setSpacing(0);
    names->addWidget(m_appName);
    // Positions 1 and 3 of this column are spacers, around the tip at 2. A widget inserted before
    // them shifts the numbers that updatePage uses.
    names->addSpacing(0);
    names->addWidget(m_tip);
    names->addSpacing(0);
    names->addWidget(m_version);
    row->addLayout(names);
    // Takes the free width, which keeps the names at the left and the button at the right edge.
    row->addStretch(1);
    row->addWidget(m_checkButton, 0, Qt::AlignVCenter);
    card->addLayout(row);
    card->addStretch(1);

    connect(m_checkButton, &QAbstractButton::clicked, this,
            [this] { state().onVersionCheckTap(); });
}

// Can run any number of times, since it adds no items and only changes those the constructor made.
void VersionUpdatePage::updatePage() {
    auto* page = static_cast<QVBoxLayout*>(content()->layout());
    // changeSize alone does not make the layout recompute; the invalidate calls at the end do that
    // for all the spacers changed here.
    page->itemAt(0)->spacerItem()->changeSize(0, qRound(scaleHeight(kVersionTopGap)));
    m_card->setFixedSize(qRound(scaleWidth(kCardWidth)), qRound(scaleHeight(kCardHeight)));
    const int side = qRound(scaleWidth(kCardSidePadding));
    auto* card = static_cast<QVBoxLayout*>(m_card->layout());
    card->setContentsMargins(side, qRound(scaleHeight(kCardTopPadding)), side, 0);
    card->itemAt(1)->spacerItem()->changeSize(0, qRound(scaleHeight(kHeadingGap)));
    // Item 2 of the card is the row, after heading and spacer, and item 0 of the row is the names
    // column. The casts are unchecked, so these positions must match the constructor.
    auto* names = static_cast<QVBoxLayout*>(card->itemAt(2)->layout()->itemAt(0)->layout());
    names->itemAt(1)->spacerItem()->changeSize(0, qRound(scaleHeight(kVersionNameGap)));
    names->itemAt(3)->spacerItem()->changeSize(0, qRound(scaleHeight(kTipGap)));

    TextSizes& sizes = ui().textSizes();
    m_heading->setFont(appFont(sizes.size23(), QFont::Bold));
    m_appName->setFont(appFont(sizes.size23()));
    m_tip->setFont(appFont(sizes.size21()));
    m_version->setFont(appFont(sizes.size21()));
    m_checkButton->setFont(appFont(sizes.size23()));
    m_checkButton->setFixedSize(qRound(scaleWidth(kButtonWidth)),
                                qRound(scaleHeight(kButtonHeight)));

    m_heading->setText(appText(QStringLiteral("versionUpdate")));
    m_appName->setText(appText(QStringLiteral("keltoApp")));
    m_tip->setText(appText(state().tipKey()));
    const QString version = state().packageVersion();
    // An unknown version leaves the label blank instead of showing the bare prefix. A version
    // "1.2.3" is put right behind the translated prefix, so any space between them has to come
    // from the translation.
    m_version->setText(version.isEmpty() ? QString()
                                         : appText(QStringLiteral("version")) + version);
    m_checkButton->setText(appText(QStringLiteral("versionCheck")));
    // Texts of another length lay out now, not at the next event.
    card->invalidate();
    page->invalidate();
    // The inner layout is settled before the page's.
    card->activate();
    page->activate();
}

}  // namespace kelto
