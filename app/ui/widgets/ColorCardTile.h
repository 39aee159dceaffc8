#pragma once

#include "model/ColorCardModel.h"
#include "ui/base/UiContext.h"
#include "ui/widgets/ControlPainting.h"

#include <QGradient>
#include <QVector>

#include <functional>

namespace kelto {

// Opaque colours of a colour list, order kept.
QVector<QRgb> rgbListToColors(const ColorRgbList& colours);
// The gradient stops of a colour tile: one colour is doubled into a plain disc.
QVector<QRgb> gradientTileColors(const ColorRgbList& colours);
// Stops of colours spread evenly from 0 to 1 (reversed: from 1 to 0), at
// most kMostGradientStops of them taken evenly: a tile shows no more, and Qt
// places each stop with a scan of the stops before it.
inline constexpr qsizetype kMostGradientStops = 256;
QGradientStops evenGradientStops(const QVector<QRgb>& colours, bool reversed = false);

bool isUserColorCard(const ColorCardModel& card);
// A user card's name as stored; a built-in card's name is a translation key,
// shown as it stands when the table has no text for it.
QString colorCardDisplayName(const ColorCardModel& card);
// "assets/images/scene_<id>.png" of a built-in card.
QString colorCardPicture(const ColorCardModel& card);

// How a colour card tile looks and answers, named at the call.
struct ColorCardTileLook {
    double size = 0;  // the disc's diameter in window pixels
    bool isSelected = false;
    bool isTappable = false;
    bool showName = false;  // the card's name below the disc
};

// One colour card: a gradient disc (a user card) or the card's picture in a
// ring (built in), with its name below when asked.
class ColorCardTile : public ControlWidget {
    Q_OBJECT

public:
    ColorCardTile(const UiContext& ui, ColorCardModel card, ColorCardTileLook look,
                  std::function<void()> onTap, QWidget* parent = nullptr);

    const ColorCardModel& card() const { return m_card; }
    // The tile follows a changed card (an editor's preview).
    void setCard(ColorCardModel card);
    bool isSelected() const { return m_selected; }
    QSize sizeHint() const override;
    // The name shows whole at the tile's width: no ellipsis, no word cut.
    bool nameFits() const;

protected:
    void activate(const QPointF&) override;
    void paintEvent(QPaintEvent* event) override;

private:
    double discSize() const;
    QRectF nameBox() const;
    int nameLines() const;

    UiContext m_ui;
    double m_size;
    bool m_selected;
    ColorCardModel m_card;
    bool m_showName;
    std::function<void()> m_onTap;
};

inline ColorCardTile* buildColorCardTile(const UiContext& ui, ColorCardModel card,
                                         ColorCardTileLook look, std::function<void()> onTap,
                                         QWidget* parent = nullptr) {
    return new ColorCardTile(ui, std::move(card), look, std::move(onTap), parent);
}

// A colour list as a gradient disc with the customise picture on it; the
// disc fills the widget.
class GradientTile : public QWidget {
    Q_OBJECT

public:
    GradientTile(const UiContext& ui, const ColorRgbList& colours, QWidget* parent = nullptr);
    void setColours(const ColorRgbList& colours);
    const QVector<QRgb>& stops() const { return m_stops; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    UiContext m_ui;
    QVector<QRgb> m_stops;
};

}  // namespace kelto
