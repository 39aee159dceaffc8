#pragma once

#include "ui/Style.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QMarginsF>
#include <QString>

#include <functional>

namespace kelto {

// The fields of a key cap. Sizes are window pixels (the owner scales them).
struct KeyCapOptions {
    QString label;
    bool selected = false;
    bool enabled = true;
    QString limitText;
    bool showBorder = true;
    double topLeft = style::kKeyCapRadius;
    double topRight = style::kKeyCapRadius;
    double bottomLeft = style::kKeyCapRadius;
    double bottomRight = style::kKeyCapRadius;
    QMarginsF padding{style::kKeyCapPadding, style::kKeyCapPadding, style::kKeyCapPadding,
                      style::kKeyCapPadding};
    QRgb selectedColour = style::kAccent;
    QRgb normalColour = style::kControlFill;
    QRgb hoverColour = style::kInactive;
    double fontSize = 18;
    bool limitReached = false;
    bool showLimitToast = true;
    bool selectOnly = false;  // tab behaviour: a tap selects, never deselects
};

enum class KeyCapTap {
    ignored,       // disabled, or a select-only cap already selected
    changed,       // selected flipped; the owner is told
    refused,       // the owner's selection is full
    refusedToast,  // full, and the limit text is to be shown
};

// What a key cap shows and what a tap does, without painting.
class KeyCapState {
public:
    explicit KeyCapState(KeyCapOptions options) : m_options(std::move(options)) {}

    const KeyCapOptions& options() const { return m_options; }
    // The owner's rebuild: new fields, the hover kept.
    void setOptions(KeyCapOptions options);

    bool isHovered() const { return m_hovered; }
    // Ignored while disabled: a disabled cap reacts to nothing.
    void setHovered(bool hovered);

    KeyCapTap tap();

    QRgb background() const;
    // Empty when disabled.
    QString shownLabel() const;

private:
    KeyCapOptions m_options;
    bool m_hovered = false;
};

// A rounded cap with a selected state: the title bar's tabs and the keys of
// the virtual keyboard and mouse.
class KeyCapView : public ControlWidget {
    Q_OBJECT

public:
    KeyCapView(const UiContext& ui, KeyCapOptions options, std::function<void(bool)> onChanged,
               QWidget* parent = nullptr);

    void setOptions(KeyCapOptions options);
    const KeyCapState& state() const { return m_state; }

    QSize sizeHint() const override;

protected:
    void activate(const QPointF& position) override;
    void hoverChanged(bool hovered) override;
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    KeyCapState m_state;
    std::function<void(bool)> m_onChanged;
};

}  // namespace kelto
