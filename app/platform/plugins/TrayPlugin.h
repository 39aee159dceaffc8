#pragma once

#include <QString>

#include <vector>

namespace kelto {

struct TrayMenuItem {
    int id = 0;
    QString key;
    QString type;  // "normal" or "separator"
    QString label;
    bool disabled = false;
};

class TrayListener {
public:
    virtual ~TrayListener() = default;
    virtual void onTrayIconMouseDown() = 0;
    virtual void onTrayIconRightMouseDown() = 0;
    virtual void onTrayMenuItemClick(int itemId) = 0;
};

// The icon in the desktop's notification area.
class TrayPlugin {
public:
    virtual ~TrayPlugin() = default;

    // Whether the desktop has a notification area at all.
    virtual bool isAvailable() const = 0;
    // Whether an icon is shown now.
    virtual bool isIconShown() const = 0;
    virtual void setIcon(const QString& iconPath) = 0;
    virtual void setToolTip(const QString& text) = 0;
    virtual void setContextMenu(const std::vector<TrayMenuItem>& items) = 0;
    virtual void popUpContextMenu() = 0;
    virtual void destroy() = 0;

    virtual void addListener(TrayListener* listener) = 0;
    virtual void removeListener(TrayListener* listener) = 0;
};

}  // namespace kelto
