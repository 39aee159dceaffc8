#pragma once

#include "model/MusicModel.h"
#include "pages/modes/ScreenSyncPageOps.h"
#include "ui/base/LightPageState.h"

#include <QRgb>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace kelto {

class MusicModeController;

// One tile of the music grid, as the page draws it.
struct MusicTile {
    enum class Kind { builtIn, user, add };
    Kind kind = Kind::add;
    int index = 0;    // position in the music list (the add tile: the music count)
    QString name;     // empty for the add tile
    QString picture;  // a built-in music's picture, the add tile's picture; empty for a user music
    ColorRgbList colours;  // a user music's gradient

    friend bool operator==(const MusicTile&, const MusicTile&) = default;
};

// The music tab's rules: the built-in music effects, then the user's, as
// tiles with an add tile while there are fewer than 24; selecting one stores
// its position (musicIndexKey) and runs it on the selected product or the
// linked group; the user's own can be edited and deleted. Each show after a
// close re-applies the current music 100 ms later.
class MusicPageState : public LightPageState {
public:
    static constexpr int kMaxMusicCount = 24;
    static constexpr int kFirstShowDelayMs = 5;
    static constexpr int kApplyDelayMs = 100;
    static constexpr int kDeleteDelayMs = 80;
    static inline const QString kEditorRoute = QStringLiteral("/musicDiyPage");

    using RouteResult = std::function<void(const std::optional<QVariant>& result)>;
    // Pushes the editor route with its arguments; onResult gets what it is
    // popped with.
    using EditorPusher = std::function<void(const QVariantMap& arguments, RouteResult onResult)>;
    // What the page's animated grid does when the state asks.
    struct ListOperations {
        std::function<void()> startAnimation;
        std::function<void(int)> removeItemAt;
        std::function<void()> reloadAllItems;
    };

    explicit MusicPageState(ThreadContext& context);

    void onPageStart() override;
    void onPageShow() override;
    void onPageClose() override;

    // The build's step: the music list reloaded (names in the current
    // language) and the tiles made anew.
    void rebuildTiles();
    const std::vector<MusicTile>& musicTiles() const { return m_tiles; }
    const std::vector<MusicModel>& musics() const;
    int builtInMusicCount() const;

    int currentIndex() const { return m_currentIndex; }
    int hoverIndex() const { return m_hoverIndex; }
    bool isFirstShow() const { return m_isFirstShow; }
    bool applyOnShow() const { return m_applyOnShow; }
    bool hasController() const { return m_controller != nullptr; }
    // A user music is selected: the edit and delete icons show.
    bool showsEditAndDelete() const;
    // The row of the icons is there at all (with a blank box for a built-in).
    bool showsEditRow() const { return hasController(); }
    QRgb tileFrameColour(int index) const;
    // Why the lights do not follow the music: none while the audio worker
    // hears the system's sound.
    std::optional<ScreenCaptureNotice> soundNotice() const;

    void selectMusic(int index, bool force);
    void startListAnimation();
    // A tap on tile i: the add tile opens a new music, any other selects.
    void tapTile(int index);
    void hoverTile(int index);
    void leaveTile(int index);
    void editCurrentMusic();
    // The tile leaves, 80 ms later the music leaves the user's file and the
    // one before it is selected; a write that fails warns and brings the
    // tile back, still selected.
    void deleteCurrentMusic();
    void addMusic();
    // Completes after the editor route was popped and the page reacted.
    void openMusicDiyPage(const MusicModel& model, bool isEdit, int index);

    void setListOperations(ListOperations operations) { m_list = std::move(operations); }
    void setEditorPusher(EditorPusher pusher) { m_pushEditor = std::move(pusher); }

private:
    void applyShownMusic();
    void editorClosed(const std::optional<QVariant>& result, bool isEdit, int index);
    bool hasUserMusicAt(int index) const;

    MusicModeController* m_controller;
    int m_currentIndex = -1;
    int m_hoverIndex = -1;
    bool m_isFirstShow = true;
    bool m_applyOnShow = false;
    bool m_deletePending = false;
    std::vector<MusicTile> m_tiles;
    ListOperations m_list;
    EditorPusher m_pushEditor;
};

}  // namespace kelto
