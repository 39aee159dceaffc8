#pragma once

#include "core/ProductCatalogue.h"

#include <QtGlobal>

#include <cstddef>

namespace kelto::record_limits {

// What one stored record may bring, read from any file. Each is the most the
// editors and pages let a user make (with room where the app itself fills a
// list); a codec keeps the first so many entries or characters and notes the
// cut, so a hand-made file cannot make a page build for seconds.

// The colour chip rows of the music, scene, key-effect and colour-card
// editors stop adding at eight colours.
inline constexpr std::size_t kEditorColours = 8;

// A name is typed into a one-line input of at most 20 characters: effects,
// game modes, colour cards, colour configurations, sub-device nicknames.
inline constexpr qsizetype kNameLength = 20;

// A light area of a saved colour configuration holds its colour cells; the
// top has the most.
inline constexpr std::size_t kAreaColours = static_cast<std::size_t>(kAreaCellCaps.top);

// A sub-device's colours are one per LED: more than any sub-device type has
// (the largest tree lamp, 41).
inline constexpr std::size_t kSubdeviceColours = 64;

// A key combination holds at most two codes.
inline constexpr std::size_t kComboKeys = 2;

// A list file is read up to this many records: far more than any page lets
// a user make (24 music effects, 65 scenes, a few products and programs), so
// a file filled with small records cannot hold a page either.
inline constexpr std::size_t kListRecords = 1000;

// A program's file name and the path of its icon, as the file system allows.
inline constexpr qsizetype kFileNameLength = 255;
inline constexpr qsizetype kPathLength = 4096;

}  // namespace kelto::record_limits
