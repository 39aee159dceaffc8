#pragma once

#include "shell/settings/VersionUpdatePageState.h"
#include "ui/base/BasePage.h"

class QLabel;

namespace kelto {

class PillButton;
class RoundedPanel;

// The version tab: a card with the app's name, the check's tip, the installed
// version and the "Version Check" button.
class VersionUpdatePage final : public StatefulPage<VersionUpdatePageState> {
public:
    explicit VersionUpdatePage(QWidget* parent = nullptr);

protected:
    void updatePage() override;

private:
    RoundedPanel* m_card;
    QLabel* m_heading;
    QLabel* m_appName;
    QLabel* m_tip;
    QLabel* m_version;
    PillButton* m_checkButton;
};

}  // namespace kelto
