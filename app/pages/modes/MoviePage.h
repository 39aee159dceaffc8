#pragma once

#include "pages/modes/MoviePageState.h"
#include "ui/base/BasePage.h"

#include <array>

namespace kelto {

class QvImageView;

// The MOVIE tab: a row of three letter-box buttons (16:9, 21:9, 4:3).
class MoviePage : public StatefulPage<MoviePageState> {
public:
    explicit MoviePage(QWidget* parent = nullptr);

protected:
    void updatePage() override;

private:
    std::array<QvImageView*, MoviePageState::kScreenCount> m_buttons{};
};

}  // namespace kelto
