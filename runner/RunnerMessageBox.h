#pragma once

#include <QMessageBox>
#include <QString>

namespace kelto {

// The runner's one message box (a second start, a start that cannot go on)
// in the look of Kelto's own dialogs: white text on the dark panel, an OK
// button in the accent colour, Noto Sans. The runner draws it before the
// library (and its style) is loaded, so the few colours are its own copy.
class RunnerMessageBox final : public QMessageBox {
    Q_OBJECT

public:
    static constexpr QRgb kPanel = 0xFF192231;   // the dialogs' and pages' dark panel
    static constexpr QRgb kAccent = 0xFF475DD5;  // a confirming button
    static constexpr QRgb kText = 0xFFFFFFFF;

    RunnerMessageBox(const QString& caption, const QString& text, bool isWarning);
};

}  // namespace kelto
