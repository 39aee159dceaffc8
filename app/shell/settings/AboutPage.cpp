/*
 * Lays out a fixed column of icon, name, version and a text card, and fills in the changing texts
 * at each update. The constructor makes the widgets and sets fonts, colours and sizes once, while
 * updatePage sets only what depends on the language or on the page's state. Both work on the same
 * label members, and the version text comes from the state object.
 */
#include "shell/settings/AboutPage.h"

#include "shell/settings/SettingsStyle.h"
#include "shell/settings/SettingsWidgets.h"
#include "ui/AppText.h"
#include "ui/Style.h"
#include "ui/base/LayoutScale.h"
#include "ui/widgets/QvImageView.h"

#include <QBoxLayout>
#include <QLabel>

namespace kelto {

// Members are initialised in the order of their declaration, so m_card has to stay declared before
// m_title and m_text, which take it as their parent.
AboutPage::AboutPage(QWidget* parent)
    : StatefulPage(std::make_unique<AboutPageState>(ThreadContext::current()), parent),
      m_name(new QLabel(content())),
      m_version(new QLabel(content())),
      m_card(new SettingsCard(content())),
      m_title(new QLabel(m_card)),
      m_text(new QLabel(m_card)) {
    setObjectName(QStringLiteral("AboutPage"));
    m_name->setObjectName(QStringLiteral("aboutName"));
    m_version->setObjectName(QStringLiteral("aboutVersion"));
    m_card->setObjectName(QStringLiteral("aboutCard"));
    m_title->setObjectName(QStringLiteral("aboutTitle"));
    m_text->setObjectName(QStringLiteral("aboutText"));

    // Width and height both use the height scale, so the icon keeps its proportions when the
    // window's two scales differ; ImageFit::fill would otherwise stretch it.
    auto* icon = new QvImageView(
        ui(), ImageSourceType::asset, QStringLiteral("assets/images/icon.png"),
        QSizeF(scaleHeight(style::kAboutIconWidth), scaleHeight(style::kAboutIconHeight)),
        ImageFit::fill, content());
    icon->setObjectName(QStringLiteral("aboutIcon"));
    m_name->setText(QStringLiteral("Kelto"));  // the product's name is not translated
    setTextColor(m_name, style::kWhite);
    m_name->setFont(appFont(ui().textSizes().size23(), QFont::Bold));
    setTextColor(m_version, style::kSecondaryText);
    m_version->setFont(appFont(ui().textSizes().size21()));
    m_card->applyScale(style::kAboutCardHeight, style::kAboutCardTopPadding);
    setTextColor(m_title, style::kWhite);
    m_title->setFont(appFont(ui().textSizes().size23(), QFont::Bold));
    setTextColor(m_text, style::kSecondaryText);
    m_text->setFont(appFont(ui().textSizes().size21()));
    m_text->setWordWrap(true);

    auto* page = new QVBoxLayout(content());
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addSpacing(qRound(scaleHeight(style::kAboutTopGap)));
    auto* iconRow = new QHBoxLayout;
    // Shifted right of the centre line, as the picture's weight sits left.
    iconRow->setContentsMargins(qRound(scaleWidth(style::kAboutIconShift)), 0, 0, 0);
    // The icon is centred in what the left margin leaves, so it moves by half of that margin: a
    // margin of 20 pixels shifts it 10 to the right.
    iconRow->addWidget(icon, 0, Qt::AlignHCenter);
    page->addLayout(iconRow);
    page->addSpacing(qRound(scaleHeight(style::kAboutIconGap)));
    page->addWidget(m_name, 0, Qt::AlignHCenter);
    page->addWidget(m_version, 0, Qt::AlignHCenter);
    page->addSpacing(qRound(scaleHeight(style::kAboutCardGap)));
    page->addWidget(m_card, 0, Qt::AlignHCenter);
    // The stretch takes the spare height, which keeps the column at the top.
    page->addStretch(1);

    m_card->column()->addWidget(m_title);
    m_card->column()->addSpacing(qRound(scaleHeight(style::kAboutTextGap)));
    m_card->column()->addWidget(m_text);
    m_card->column()->addStretch(1);
}

void AboutPage::updatePage() {
    // An unknown version gives an empty line here, so the label goes blank.
    m_version->setText(state().versionLine());
    m_title->setText(appText(QStringLiteral("aboutKelto")));
    m_text->setText(appText(QStringLiteral("aboutKeltoText")));
}

}  // namespace kelto
