#pragma once

#include "ScreenPageBench.h"
#include "core/i18n/AppLocalizations.h"
#include "model/ModeKey.h"
#include "model/MusicModel.h"

#include <QByteArray>

#include <memory>
#include <vector>

namespace kelto::test {

// The music of position n in a bench's lists: one colour of its own (n + 1,
// 0, 200 - n), its name "music n", id 1000 + n.
MusicModel benchMusic(int n);
QByteArray musicFile(const std::vector<MusicModel>& musics);

// One light bar, selected, English texts, with builtIn installed musics and
// user musics after them, written before the music stores are first used.
class MusicBench {
public:
    MusicBench(int builtIn, int user);

    // The colours of the music effect the product runs now; empty for none
    // (or a stopped one).
    ColorRgbList runningColours() const;
    ModeKey productMode() const;
    std::vector<MusicModel> storedUserMusics() const;
    void advance(int ms) { screen.env.scheduler().advance(ms); }

    ScreenPageBench screen;
    std::shared_ptr<ProductModel> product;
};

}  // namespace kelto::test
