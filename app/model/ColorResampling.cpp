/*
 * Converts colour lists between strips, areas and LED counts. One family samples: appendSampled
 * thins a slice to a count but never repeats entries, and both the strip splits and the
 * area-to-strip join are built on it. The other, appendAreaColorToPixelColorList, also stretches,
 * so a non-empty list fills the whole LED count. Positions are computed in 64 bits, and an empty
 * list or a count of zero or less yields no entries.
 */
#include "model/ColorResampling.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kelto {

namespace {

using Index = std::int64_t;

Index sizeOf(const ColorRgbList& list) {
    return static_cast<Index>(list.size());
}

const ColorRgbModel& at(const ColorRgbList& list, Index i) {
    return list[static_cast<std::size_t>(i)];
}

// count copies of color (none for count <= 0).
void appendRun(ColorRgbList& out, const ColorRgbModel& color, Index count) {
    if (count > 0) {
        out.insert(out.end(), static_cast<std::size_t>(count), color);
    }
}

// The entries sampleStripSlice gives, appended to out. 64-bit positions, so
// no sum of int arguments can overflow.
void appendSampled(ColorRgbList& out, const ColorRgbList& list, Index start, Index end,
                   Index count) {
    const Index n = sizeOf(list);
    const Index span = end - start;
    if (count <= 0 || n == 0 || span <= 0) {
        return;
    }
    // With at least as many places as positions, the slice is copied as it is, less whatever lies
    // outside the list. The result may be shorter than count.
    if (count >= span) {
        const Index first = std::max<Index>(start, 0);
        const Index last = std::min(end, n);
        for (Index i = first; i < last; ++i) {
            out.push_back(at(list, i));
        }
        return;
    }
    // Takes the middle of each step. A slice from 0 to 10 with count 3 has step 3 and gives
    // entries 1, 4 and 7; the remainder of the division is left at the end.
    const Index step = span / count;
    for (Index i = 0; i < count; ++i) {
        const Index index = start + step * i + step / 2;
        if (index >= n) {
            break;  // positions only grow
        }
        // A negative start can put the first positions before the list; they are skipped and not
        // replaced.
        if (index >= 0) {
            out.push_back(at(list, index));
        }
    }
}

// How many entries appendSampled appends, to reserve exactly.
Index sampledSize(Index n, Index start, Index end, Index count) {
    if (count <= 0 || n == 0 || end - start <= 0) {
        return 0;
    }
    const Index existing = std::max<Index>(0, std::min(end, n) - std::max<Index>(start, 0));
    // Step is at least 1, so no entry is taken twice and neither limit can be exceeded.
    return std::min(existing, count);
}

// Slices of strip in strip order; each is sampled to countOf(area) entries
// (its own length for a plain split).
template <class CountOf>
OutPutColorAreaModel splitStrip(const QString& bindProductId, const ColorRgbList& strip,
                                const AreaCounts& spans, CountOf countOf) {
    OutPutColorAreaModel model(bindProductId);
    const Index n = sizeOf(strip);
    Index offset = 0;
    for (const LightArea area : kStripOrder) {
        const Index span = spans.of(area);
        // The slice as it exists in the strip, then reduced like any list.
        const Index sliceStart = std::clamp<Index>(offset, 0, n);
        // Cutting the slice to the strip before sampling spreads the step over entries that exist.
        // In a strip of 10, a span from 8 to 12 reduced to one entry becomes 8 to 10 and gives
        // entry 9; uncut, the middle would be position 10 and the area would stay empty.
        const Index sliceEnd = std::clamp<Index>(offset + span, 0, n);
        const Index length = std::max<Index>(0, sliceEnd - sliceStart);
        const Index count = countOf(area, length);
        ColorRgbList& list = model.lightList(area);
        list.reserve(static_cast<std::size_t>(sampledSize(n, sliceStart, sliceEnd, count)));
        appendSampled(list, strip, sliceStart, sliceEnd, count);
        // Advances by the full span, even past the end of the strip, so areas that start beyond it
        // come out empty.
        offset += span;
    }
    return model;
}

}  // namespace

ColorRgbList sampleStripSlice(const ColorRgbList& list, int start, int end, int count) {
    ColorRgbList result;
    result.reserve(static_cast<std::size_t>(sampledSize(sizeOf(list), start, end, count)));
    appendSampled(result, list, start, end, count);
    return result;
}

OutPutColorAreaModel splitStripToAreaModel(const QString& bindProductId, const ColorRgbList& strip,
                                           const AreaCounts& sizes) {
    // Asking for exactly the slice's length makes appendSampled take its plain copy path.
    return splitStrip(bindProductId, strip, sizes, [](LightArea, Index length) { return length; });
}

OutPutColorAreaModel splitStripToProductAreaModel(const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans,
                                                  const AreaCounts& ledCounts) {
    // An area with more LEDs than its slice has entries gets just those entries; nothing is
    // stretched to fill the rest.
    return splitStrip(bindProductId, strip, spans,
                      [&ledCounts](LightArea area, Index) { return ledCounts.of(area); });
}

void appendAreaColorToPixelColorList(ColorRgbList& out, const ColorRgbList& list, int pixelNum) {
    const Index n = sizeOf(list);
    const Index pixels = pixelNum;
    if (n == 0 || pixels <= 0) {
        return;
    }
    // Both branches below append exactly pixelNum entries. out and list must be different lists,
    // since out grows while list is read.
    out.reserve(out.size() + static_cast<std::size_t>(pixels));
    if (n >= pixels) {
        const auto e = static_cast<Index>(std::round(static_cast<double>(n) / pixels));
        for (Index i = 0; i < pixels; ++i) {
            // The rounded step can run past the end, hence the limit. Ten entries on 6 LEDs give
            // step 2 and positions 0, 2, 4, 6, 8 and 10, the last of which becomes 9.
            out.push_back(at(list, std::min(i * e, n - 1)));
        }
        return;
    }
    const Index e =
        std::max<Index>(1, static_cast<Index>(std::round(static_cast<double>(pixels) / n)));
    // LEDs left over by whole runs go to the two ends, the odd one to the back. Three entries on
    // 10 LEDs give runs of 3 with 1 left over, so the colours cover 3, 3 and 4 LEDs.
    const Index g = pixels - n * e;  // negative when e was rounded up
    const Index front = g / 2;
    const Index back = g - front;
    appendRun(out, list.front(), front);
    // LED i shows entry i / e: each entry fills a run of e LEDs, the last
    // run cut where the LEDs end.
    Index middle = g >= 0 ? n * e : pixels;
    for (Index j = 0; middle > 0; ++j) {
        const Index run = std::min(e, middle);
        appendRun(out, at(list, j), run);
        middle -= run;
    }
    appendRun(out, list.back(), back);
}

ColorRgbList areaColorToPixelColorList(const ColorRgbList& list, int pixelNum) {
    ColorRgbList result;
    appendAreaColorToPixelColorList(result, list, pixelNum);
    return result;
}

void padWithDefaultColor(ColorRgbList& list, int count) {
    // Only lengthens: a list that is already long enough keeps all its entries.
    if (count > 0 && list.size() < static_cast<std::size_t>(count)) {
        list.resize(static_cast<std::size_t>(count), kDefaultColor);
    }
}

ColorRgbList areaModelToStripColorList(AreaColorModel& model, const AreaCounts& cellCounts) {
    ColorRgbList strip;
    strip.reserve(static_cast<std::size_t>(std::max(0, cellCounts.sum())));
    for (const LightArea area : kStripOrder) {
        ColorRgbList& list = model.lightList(area);
        const int count = cellCounts.of(area);
        // The padding stays in the caller's model. It also guarantees that the sampling below
        // yields exactly count entries, so each area starts at its expected place in the strip: 2
        // colours for 5 cells are filled up with 3 defaults, and 10 colours are thinned to entries
        // 1, 3, 5, 7 and 9.
        padWithDefaultColor(list, count);
        appendSampled(strip, list, 0, sizeOf(list), count);
    }
    return strip;
}

}  // namespace kelto
