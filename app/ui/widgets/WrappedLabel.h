#pragma once

class QLabel;

namespace kelto {

// A word-wrapped label sized for its text: its width is its longest line's,
// at most widest (longer lines wrap), and its minimum height the height the
// text needs at that width. A wrapped label does not ask its layout for its
// height by itself.
void fitWrappedLabel(QLabel* label, int widest);

}  // namespace kelto
