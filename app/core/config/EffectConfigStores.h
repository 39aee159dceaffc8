/*
 * Pairs a read-only store with a writable one for each of three kinds of effect list. Both stores
 * of a pair use the same file name and list key and differ in the folder, so one record format
 * serves both. Constructing a store does not parse its list: the first getter call does, and later
 * calls answer from the parsed records until the file's map changes.
 */
#pragma once

#include "core/EffectJson.h"
#include "core/config/ListConfigFileProxy.h"

namespace kelto {

// Built-in scenes, music effects and game modes come from the installed
// files (read only); the user's own from the user files. Pages show the
// built-in list first.

class DefaultSceneConfigFileProxy : public ReadOnlyListConfigFileProxy<SceneModel> {
public:
    // The key is part of the file format: under another name getList would find no entry and
    // return an empty list without an error.
    static constexpr const char* kListKey = "scenes";
    // The read-only base inherits the list store privately and does not re-export saveRecord or
    // deleteRecord, so writing an installed file does not compile.
    explicit DefaultSceneConfigFileProxy(ThreadContext& context)
        : ReadOnlyListConfigFileProxy(context, QStringLiteral("sceneConfig.json"), kListKey) {}
    Expected<std::vector<SceneModel>> getSceneList() { return getList(); }
};

class UserSceneConfigFileProxy : public ListConfigFileProxy<SceneModel> {
public:
    static constexpr const char* kListKey = "scenes";
    explicit UserSceneConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("sceneConfig.json"), ConfigFolder::User,
                              kListKey) {}
    Expected<std::vector<SceneModel>> getSceneList() { return getList(); }
    // A match is replaced in place and anything else appended: with three scenes, a match at index
    // 1 keeps the count at three, a new scene lands at index 3.
    Expected<void> saveScene(const SceneModel& scene) { return saveRecord(scene); }
    // Check the Expected before its bool: an error means the write failed and the scene is still
    // listed, false means none matched.
    Expected<bool> deleteScene(const SceneModel& scene) { return deleteRecord(scene); }
};

class DefaultMusicConfigFileProxy : public ReadOnlyListConfigFileProxy<MusicModel> {
public:
    static constexpr const char* kListKey = "musics";
    explicit DefaultMusicConfigFileProxy(ThreadContext& context)
        : ReadOnlyListConfigFileProxy(context, QStringLiteral("musicConfig.json"), kListKey) {}
    Expected<std::vector<MusicModel>> getMusicList() { return getList(); }
};

class UserMusicConfigFileProxy : public ListConfigFileProxy<MusicModel> {
public:
    static constexpr const char* kListKey = "musics";
    explicit UserMusicConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("musicConfig.json"), ConfigFolder::User,
                              kListKey) {}
    // Returns a copy, so edits to it reach the store and the file only through saveMusic or
    // deleteMusic.
    Expected<std::vector<MusicModel>> getMusicList() { return getList(); }
    Expected<void> saveMusic(const MusicModel& music) { return saveRecord(music); }
    Expected<bool> deleteMusic(const MusicModel& music) { return deleteRecord(music); }
};

class DefaultGameKeyConfigFileProxy : public ReadOnlyListConfigFileProxy<GameModeModel> {
public:
    static constexpr const char* kListKey = "game";
    explicit DefaultGameKeyConfigFileProxy(ThreadContext& context)
        : ReadOnlyListConfigFileProxy(context, QStringLiteral("gameKeyConfig.json"), kListKey) {}
    Expected<std::vector<GameModeModel>> getGameModeList() { return getList(); }
};

class UserGameKeyConfigFileProxy : public ListConfigFileProxy<GameModeModel> {
public:
    static constexpr const char* kListKey = "game";
    explicit UserGameKeyConfigFileProxy(ThreadContext& context)
        : ListConfigFileProxy(context, QStringLiteral("gameKeyConfig.json"), ConfigFolder::User,
                              kListKey) {}
    Expected<std::vector<GameModeModel>> getGameModeList() { return getList(); }
    // Loads the list first when it is empty in memory, so saving before any getter call keeps the
    // modes already in the file.
    Expected<void> saveGameMode(const GameModeModel& mode) { return saveRecord(mode); }
    Expected<bool> deleteGameMode(const GameModeModel& mode) { return deleteRecord(mode); }
};

}  // namespace kelto
