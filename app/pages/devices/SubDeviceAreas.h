#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"
#include "model/SubDeviceModel.h"
#include "model/WirelessColorLists.h"

#include <QRgb>
#include <QString>

#include <array>
#include <optional>

namespace kelto {

// The seven places around the monitor that a wireless sub-device can be put
// in, by its areaIndex. Each takes its lamps' colours from one entry of a
// light area list, and shows an identification colour of its own on the
// area page so the user can tell the lamps apart.
struct SubDeviceArea {
    int index;
    const char* label;
    ColorRgbModel identificationColor;
    LightArea list;
    int entry;  // position in that list
};

inline constexpr int kSubDeviceAreaCount = 7;

inline constexpr std::array<SubDeviceArea, kSubDeviceAreaCount> kSubDeviceAreas = {{
    {0, "B2", {123, 245, 247}, LightArea::rightBottom, 0},
    {1, "R1", {123, 245, 100}, LightArea::right, 0},
    {2, "T1", {255, 255, 76}, LightArea::top, 0},
    {3, "T2", {255, 137, 57}, LightArea::top, 1},
    {4, "T3", {255, 54, 54}, LightArea::top, 2},
    {5, "L1", {240, 49, 255}, LightArea::left, 0},
    {6, "B1", {0, 0, 232}, LightArea::leftBottom, 0},
}};

// The area of an index 0..6; none for any other value.
std::optional<SubDeviceArea> subDeviceArea(int areaIndex);

// "B2" ... "B1" for a placed index, the "newSubDevices" text for 255, else "".
QString getAreaName(int areaIndex);

// The identification colours as an area model for bindProductId: one colour
// in each list, T1, T2 and T3 in top, and nothing in exeCenterBottom.
OutPutColorAreaModel identificationAreaModel(const QString& bindProductId);

// The colour an area is drawn with: its entry of model, opaque, each channel
// taken as its low eight bits; white when the list has no such entry.
QRgb areaDrawColor(const AreaColorModel& model, int areaIndex);

// What names one sub-device across the page's rebuilds and in a drag: its
// manager's identity and its own type, index and MAC.
QString subDeviceIdentity(const SubDeviceModel& subDevice);

}  // namespace kelto
