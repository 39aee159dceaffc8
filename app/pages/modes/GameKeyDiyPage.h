#pragma once

#include "pages/modes/GameKeyDiyPageState.h"
#include "ui/base/BasePage.h"

#include <QVariantMap>

#include <map>

class QScrollArea;
class QVBoxLayout;

namespace kelto {

class GameKeyItemEditor;
class QvImageView;
class RoundTextButton;
class TextInput;

// The route "/gameKeyDiyPage" of the game tab: the editor of a new or a
// user game mode, with the cover, the name, the list of key items, the add
// button and Save.
class GameKeyDiyPage final : public StatefulPage<GameKeyDiyPageState> {
    Q_OBJECT

public:
    explicit GameKeyDiyPage(QVariantMap arguments = {}, QWidget* parent = nullptr);

    // The key item editors in list order.
    std::vector<GameKeyItemEditor*> itemEditors() const;

protected:
    void updatePage() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateItems();
    void showNewItem();
    void showError(const QString& messageKey);
    void place();

    QWidget* m_cover;
    TextInput* m_name;
    QScrollArea* m_list;
    QWidget* m_listContent;
    QVBoxLayout* m_listLayout;
    QvImageView* m_addButton;
    RoundTextButton* m_saveButton;
    // Each item's editor stays with its item, wherever the item moves.
    std::map<GameKeyDiyPageState::ItemKey, GameKeyItemEditor*> m_editors;
    int m_shownItemCount = 0;
    // An added item is scrolled into view as the list grows for it, until
    // the next change.
    bool m_followNewItem = false;
};

}  // namespace kelto
