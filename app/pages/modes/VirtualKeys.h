#pragma once

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace kelto {

// One place of the on-screen keyboard: the key map's label and code, its
// width in units of its row, and whether it is a key at all (the empty
// places are not).
struct VirtualKey {
    QString label;
    int code = -1;
    int widthUnits = 1;
    bool enabled = true;
};

// The five rows of the on-screen keyboard, top to bottom; every row fills
// the whole width (16, 16, 17, 18 and 15 units).
const std::vector<std::vector<VirtualKey>>& virtualKeyboardRows();

// The codes of the two mouse buttons a combination can hold (pressed left
// and right, from the key map).
int leftMouseButtonCode();
int rightMouseButtonCode();

// The labels that show a combination, in its order: each code's key label,
// else its mouse button's, else "".
QStringList combinationLabel(std::span<const int> codes);

// What a change of one cap does to the chosen codes: a chosen key is
// appended, an unchosen one removed. A chosen mouse button also removes the
// other button (left and right exclude each other).
void chooseKeyCode(std::vector<int>& pressList, int code, bool chosen);
void chooseMouseButton(std::vector<int>& pressList, int code, bool chosen);

// The text of the limit toast: "key_max_text" followed by the limit.
QString keyLimitText(int maxKeyCount);

}  // namespace kelto
