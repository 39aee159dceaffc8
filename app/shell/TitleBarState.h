#pragma once

#include "ui/base/BasePageState.h"

#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>

namespace kelto {

inline constexpr int kMinimiseThrottleMs = 500;

// What the close control does, by the preferences and whether a tray exists.
enum class CloseAction { hideToTray, exitApp };
struct CloseOptions {
    bool isSysTray = false;            // the preference: a tray icon at all
    bool sysTrayHandleOption = false;  // the preference: closing hides to it
    bool canHideToTray = false;        // the window can come back from a tray icon
};
// Hides only when all three hold; anything else ends the program.
CloseAction closeActionFor(const CloseOptions& options);

// What the logo block shows.
struct LogoBlock {
    enum class Kind { linked, logoOnly, logoWithName };
    Kind kind = Kind::logoOnly;
    QString productName;  // for logoWithName
};

// The rules of the title bar: the window drag, minimise and close, the tab
// that is selected and the logo block.
class TitleBarState final : public BasePageState {
public:
    using TitleTap = std::function<void(int position, const QString& title)>;

    explicit TitleBarState(ThreadContext& context);
    QString typeName() const override { return QStringLiteral("TitleBarState"); }

    // From the element at every build.
    void setTitles(QStringList titles, int entryCount, int selectedIndex, TitleTap onTitleTap);
    const QStringList& titles() const { return m_titles; }
    int selectedIndex() const { return m_selectedIndex; }

    // Whether the title at position is the selected tab. The main page's
    // index counts its hidden home entry, which has no title.
    bool isTabSelected(int position) const;
    static QString tabLabel(const QString& title);
    // A tab reports that it became selected.
    void onTabSelected(int position);

    LogoBlock logoBlock() const;

    // Pointer positions in window coordinates. A drag asks the window
    // system to move the window (the only way on Wayland); where it refuses,
    // the window is moved to follow the pointer.
    void onTitleBarPanStart(const QPointF& pointer);
    void onTitleBarPanUpdate(const QPointF& pointer);
    void onTitleBarMinimise();
    void onTitleBarClose();

    QPointF windowPosition() const { return m_windowPosition; }
    bool isSystemMove() const { return m_isSystemMove; }

    // Design sizes in window pixels, fixed when the state is made.
    const double logoWidth;
    const double logoHeight;
    const double linkLogoWidth;
    const double linkLogoHeight;
    const double nameLabelHeight;

private:
    QStringList m_titles;
    int m_entryCount = 0;
    int m_selectedIndex = 0;
    TitleTap m_onTitleTap;
    QPointF m_windowPosition;
    double m_panStartX = 0;
    double m_panStartY = 0;
    bool m_isSystemMove = false;
};

}  // namespace kelto
