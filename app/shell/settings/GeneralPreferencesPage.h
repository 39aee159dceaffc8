/*
 * Declares the page together with the row records that tie its labels and switches to text keys
 * and state getters, filled while the constructor builds the cards and read on each update.
 */
#pragma once

#include "shell/settings/GeneralPreferencesPageState.h"
#include "ui/base/BasePage.h"

#include <vector>

class QLabel;

namespace kelto {

class AnimatedListView;
class DropdownField;
class PillButton;
class SettingsCard;
class SwitchButton;

// The general tab: the language, behaviour and background-light cards in an
// animated list, and the reset button under them.
class GeneralPreferencesPage final : public StatefulPage<GeneralPreferencesPageState> {
public:
    explicit GeneralPreferencesPage(QWidget* parent = nullptr);

    AnimatedListView* sectionList() const { return m_list; }

protected:
    void updatePage() override;

private:
    // The keys are not owned and must outlive the page; value is called on the page's state to get
    // the switch position.
    struct SwitchRow {
        QLabel* text;
        SwitchButton* toggle;
        const char* accentKey;
        const char* whiteKey;
        bool (GeneralPreferencesPageState::*value)() const;
    };
    struct PictureRow {
        QLabel* text;
        SwitchButton* toggle;
        const char* key;
        bool (GeneralPreferencesPageState::*value)() const;
    };

    SettingsCard* buildLanguageCard();
    SettingsCard* buildBehaviourCard();
    SettingsCard* buildBackgroundCard();
    QLabel* newTitle(QWidget* card, const char* key);
    void showCloseBehaviourDialog();

    AnimatedListView* m_list = nullptr;
    PillButton* m_resetButton = nullptr;
    std::vector<QLabel*> m_titles;  // with the keys in m_titleKeys
    std::vector<const char*> m_titleKeys;
    QLabel* m_selectLanguage = nullptr;
    DropdownField* m_languageField = nullptr;
    std::vector<SwitchRow> m_switchRows;
    QLabel* m_backgroundText = nullptr;
    std::vector<PictureRow> m_pictureRows;
    // The state's listAnimationCount at the last start of the animation; updatePage starts it
    // again when the two differ.
    int m_shownAnimations = 0;
};

}  // namespace kelto
