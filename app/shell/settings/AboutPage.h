#pragma once

#include "shell/settings/AboutPageState.h"
#include "ui/base/BasePage.h"

class QLabel;

namespace kelto {

class SettingsCard;

// The about tab: the program's picture, name and version over the card with
// the text about it.
class AboutPage final : public StatefulPage<AboutPageState> {
public:
    explicit AboutPage(QWidget* parent = nullptr);

protected:
    void updatePage() override;

private:
    QLabel* m_name;
    QLabel* m_version;
    SettingsCard* m_card;
    QLabel* m_title;
    QLabel* m_text;
};

}  // namespace kelto
