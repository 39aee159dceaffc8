#pragma once

#include "pages/modes/GameKeyDiyRoute.h"
#include "ui/base/BasePage.h"

class QLabel;

namespace kelto {

// What "/gameKeyDiyPage" shows until the game-key editor is built: the name
// of the mode it was given and the back button, which pops with no result.
class GameKeyDiyStandInPageState final : public BasePageState {
public:
    explicit GameKeyDiyStandInPageState(GameKeyDiyArguments arguments,
                                        ThreadContext& context = ThreadContext::current())
        : BasePageState(context), m_arguments(std::move(arguments)) {}

    void onPageStart() override { showBackButton(false); }

    const GameKeyDiyArguments& arguments() const { return m_arguments; }

private:
    GameKeyDiyArguments m_arguments;
};

class GameKeyDiyStandInPage final : public StatefulPage<GameKeyDiyStandInPageState> {
    Q_OBJECT
public:
    explicit GameKeyDiyStandInPage(GameKeyDiyArguments arguments, QWidget* parent = nullptr);

protected:
    void updatePage() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_name;
};

}  // namespace kelto
