/*
 * Turns the colour lists of the light areas into what a wireless sub-device shows: one
 * representative colour, or one colour per LED. Both ways read the area lists through ColorRun,
 * which points into the caller's list and so must not outlive it. For a single colour,
 * dominantAreaColors reduces the areas first and pickAreaColor then looks up an index in the
 * result. For LEDs, areaRun finds the run of an index, which is then stretched or sampled to the
 * wanted count. Nothing is kept between calls.
 */
#include "model/WirelessColorLists.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelto {

namespace {

const ColorRgbModel kBlack{0, 0, 0};

// An index past the end gives black, so an area without colours needs no check in pickAreaColor.
ColorRgbModel firstOr(const ColorRgbList& list, std::size_t index = 0) {
    return index < list.size() ? list[index] : kBlack;
}

// A run of colours read in place (forwards or backwards), so the sub-device
// paths copy colours only into the lists they return.
struct ColorRun {
    const ColorRgbModel* data = nullptr;
    int size = 0;
    bool reversed = false;

    // With size 4 and reversed set, index 0 reads data[3] and index 3 reads data[0]. The index is
    // not checked, so callers stay within 0..size - 1.
    const ColorRgbModel& operator[](int i) const { return data[reversed ? size - 1 - i : i]; }
    bool empty() const { return size == 0; }
};

ColorRun runOf(const ColorRgbList& list) {
    return {list.data(), static_cast<int>(list.size()), false};
}

ColorRgbList toList(const ColorRun& run) {
    ColorRgbList result;
    result.reserve(static_cast<std::size_t>(run.size));
    for (int i = 0; i < run.size; ++i) {
        result.push_back(run[i]);
    }
    return result;
}

void appendStretched(ColorRgbList& out, const ColorRun& run, int count) {
    if (run.empty() || count <= 0) {
        return;
    }
    // Three colours A, B, C for 8 entries: q = 2, rem = 2, front = 1, giving A AA BB CC C. With
    // fewer entries than colours q is 0 and just the two end colours appear: 5 colours for 3
    // entries give the first once and the last twice.
    const int q = count / run.size;
    const int rem = count % run.size;
    const int front = rem / 2;
    out.reserve(out.size() + static_cast<std::size_t>(count));
    out.insert(out.end(), static_cast<std::size_t>(front), run[0]);
    for (int i = 0; i < run.size; ++i) {
        out.insert(out.end(), static_cast<std::size_t>(q), run[i]);
    }
    out.insert(out.end(), static_cast<std::size_t>(rem - front), run[run.size - 1]);
}

// Part k of parts equal runs; the whole list when it is shorter than parts.
ColorRun partRun(int k, const ColorRgbList& list, int parts) {
    const int n = static_cast<int>(list.size());
    // Ten colours in 3 parts give e = 3: part 0 is entries 0..2, part 2 is entries 6..8, and entry
    // 9 is in neither these nor part 1.
    const int e = parts > 0 ? n / parts : 0;
    if (e < 1) {
        return runOf(list);
    }
    // Widened before the multiplication so that a large k cannot overflow an int. A negative k, or
    // a run that would pass the end of the list, gives an empty run.
    const long long first = static_cast<long long>(k) * e;
    if (first < 0 || first + e > n) {
        return {};
    }
    return {list.data() + first, e, false};
}

// The run of an area index (see areaIndexColors); empty when there is none.
ColorRun areaRun(int areaIndex, const AreaColorModel& model, bool isLeftAreaReversed) {
    switch (areaIndex) {
        case 0:
            return runOf(model.rightBottomLightList);
        case 1:
            return runOf(model.rightLightList);
        case 2:
        case 3:
        case 4:
            // A top list shorter than three colours is not divided: each
            // index that exists takes all of it.
            if (static_cast<std::size_t>(areaIndex - 2) >= model.topLightList.size()) {
                // With two top colours, indexes 2 and 3 each take both of them and index 4 gets
                // nothing.
                return {};
            }
            return partRun(areaIndex - 2, model.topLightList, 3);
        case 5: {
            ColorRun run = runOf(model.leftLightList);
            run.reversed = isLeftAreaReversed;
            return run;
        }
        case 6:
            return runOf(model.leftBottomLightList);
        case 7:
            return runOf(model.exeCenterBottomLightList);
        default:
            return {};
    }
}

// The group must not be empty, because group[choice] is read in any case. pickDominantColor checks
// for that, and groupDominantColors passes runs of at least one colour.
ColorRgbModel pickDominant(const ColorRun& group) {
    const int m = group.size;
    const int c = m / 2;
    int choice = c;
    double best = 0.0;
    for (int i = 0; i < m; ++i) {
        const HsvColor hsv = colorRgbToHsv(group[i]);
        // The integer division makes the bonus all or nothing: with m = 5 and c = 2, i = 2 gives 5
        // / 5 = 1, while i = 1 gives 4 / 5 = 0.
        const int w = (m - std::abs(i - c)) / m;  // 1 at the centre only
        const double score = hsv.saturation + 1.2 * hsv.value + 1.5 * w;
        // Strictly greater, so among entries with equal totals the earliest is kept.
        if (score > best) {
            best = score;
            choice = i;
        }
    }
    return group[choice];
}

}  // namespace

ColorRgbList stretchColorList(const ColorRgbList& list, int count) {
    ColorRgbList result;
    appendStretched(result, runOf(list), count);
    return result;
}

ColorRgbModel pickDominantColor(const ColorRgbList& group) {
    if (group.empty()) {
        return kBlack;
    }
    return pickDominant(runOf(group));
}

ColorRgbList groupDominantColors(const ColorRgbList& list, int groups) {
    if (groups <= 0) {
        return {};
    }
    const int size = static_cast<int>(list.size()) / groups;
    // Two colours A, B for 3 groups come back as A, B, B. An empty list stays empty here, and
    // pickAreaColor later turns that into black.
    if (size == 0) {
        return stretchColorList(list, groups);
    }
    ColorRgbList result;
    result.reserve(static_cast<std::size_t>(groups));
    for (int k = 0; k < groups; ++k) {
        result.push_back(
            pickDominant({list.data() + static_cast<std::ptrdiff_t>(k) * size, size, false}));
    }
    return result;
}

DominantAreaColors dominantAreaColors(const AreaColorModel& model) {
    DominantAreaColors colors;
    colors.rightBottom = groupDominantColors(model.rightBottomLightList, 1);
    colors.right = groupDominantColors(model.rightLightList, 1);
    colors.top = groupDominantColors(model.topLightList, 3);
    colors.left = groupDominantColors(model.leftLightList, 1);
    colors.leftBottom = groupDominantColors(model.leftBottomLightList, 1);
    colors.exeCenterBottom = groupDominantColors(model.exeCenterBottomLightList, 1);
    return colors;
}

ColorRgbList takeAreaPart(int k, const ColorRgbList& list, int parts) {
    return toList(partRun(k, list, parts));
}

ColorRgbModel pickAreaColor(int areaIndex, const DominantAreaColors& colors) {
    switch (areaIndex) {
        case 0:
            return firstOr(colors.rightBottom);
        case 1:
            return firstOr(colors.right);
        case 2:
        case 3:
        case 4:
            return firstOr(colors.top, static_cast<std::size_t>(areaIndex - 2));
        case 5:
            return firstOr(colors.left);
        case 6:
            return firstOr(colors.leftBottom);
        case 7:
            return firstOr(colors.exeCenterBottom);
        default:
            return kBlack;
    }
}

ColorRgbList areaIndexColors(int areaIndex, const AreaColorModel& model, bool isLeftAreaReversed) {
    return toList(areaRun(areaIndex, model, isLeftAreaReversed));
}

void appendResampledAreaColors(ColorRgbList& out, int areaIndex, const AreaColorModel& model,
                               bool isLeftAreaReversed, int count) {
    const ColorRun colors = areaRun(areaIndex, model, isLeftAreaReversed);
    const int n = colors.size;
    // Out is left as it was, so a caller that joins segments cannot rely on getting count new
    // entries.
    if (count <= 0 || n == 0) {
        return;
    }
    if (count >= n) {
        appendStretched(out, colors, count);
        return;
    }
    out.reserve(out.size() + static_cast<std::size_t>(count));
    // Accumulated as a real; the last position stays below n - 1.
    const double step = static_cast<double>(n) / count;
    // Ten colours for 4 LEDs: the step is 2.5 and p runs 0, 2.5, 5, 7.5, which rounds to indexes
    // 0, 3, 5, 8. Halves round up here, and the clamp keeps the index in the run whatever error p
    // gathers.
    double p = 0.0;
    for (int i = 0; i < count; ++i) {
        const int index = std::min(static_cast<int>(std::round(p)), n - 1);
        out.push_back(colors[index]);
        p += step;
    }
}

ColorRgbList resampleAreaColors(int areaIndex, const AreaColorModel& model, bool isLeftAreaReversed,
                                int count) {
    ColorRgbList result;
    appendResampledAreaColors(result, areaIndex, model, isLeftAreaReversed, count);
    return result;
}

}  // namespace kelto
