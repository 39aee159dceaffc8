/*
 * Shows a page that holds nothing but its translated name in the middle, and lets callers count
 * how often a hook stands in its state's list. updatePage sets the label's font and text, and both
 * it and resizeEvent stretch the label over the content area.
 */
#include "shell/home/StandInPage.h"

#include "ui/Style.h"
#include "ui/AppText.h"
#include "ui/base/LayoutScale.h"

#include <QLabel>

#include <algorithm>

namespace kelto {

int StandInPageState::count(PageHook hook) const {
    return static_cast<int>(std::count(m_hooks.begin(), m_hooks.end(), hook));
}

StandInPage::StandInPage(const QString& name, const QString& elementKey, QWidget* parent)
    : StatefulPage(std::make_unique<StandInPageState>(name), parent),
      m_label(new QLabel(content())) {
    setObjectName(elementKey);
    m_label->setObjectName(QStringLiteral("standInName"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                               .arg(style::color(style::kSecondaryText).name()));
}

void StandInPage::updatePage() {
    m_label->setFont(appFont(textSizes().size27(), QFont::Bold));
    m_label->setText(appText(state().name()));
    m_label->setGeometry(content()->rect());
}

void StandInPage::resizeEvent(QResizeEvent* event) {
    // The base class handles the new size first; the label then takes the content's rectangle.
    StatefulPage::resizeEvent(event);
    m_label->setGeometry(content()->rect());
}

}  // namespace kelto
