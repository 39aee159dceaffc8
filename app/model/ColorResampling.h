#pragma once

#include "model/AreaColorModel.h"
#include "model/ColorRgbModel.h"

#include <QString>

namespace kelto {

// Cutting strip-ordered colour lists into light areas and resampling an
// area's colours to another count. These run for every product on every
// frame: they allocate only the lists they return. Short or empty inputs give
// shorter or empty results; nothing fails.

// Entries [start, end) of list; when count is smaller than the span, only the
// middle entry of each of count equal steps (the lower middle for an even
// step). Never more than the span: a slice does not grow. Indices outside the
// list are skipped, so the result may be shorter.
ColorRgbList sampleStripSlice(const ColorRgbList& list, int start, int end, int count);

// Six consecutive slices of strip, in strip order, of the given sizes.
OutPutColorAreaModel splitStripToAreaModel(const QString& bindProductId, const ColorRgbList& strip,
                                           const AreaCounts& sizes);

// Six consecutive slices of strip of the given spans, each then reduced to the
// product's LED count of its area (a product with as many LEDs or more gets
// the span unchanged; the device stretches it).
OutPutColorAreaModel splitStripToProductAreaModel(const QString& bindProductId,
                                                  const ColorRgbList& strip,
                                                  const AreaCounts& spans,
                                                  const AreaCounts& ledCounts);

// An area's colours resampled to pixelNum LEDs: a stride from the first entry
// when shrinking, repetition with the edge entries padding when growing.
// Always pixelNum entries unless the list is empty.
ColorRgbList areaColorToPixelColorList(const ColorRgbList& list, int pixelNum);
// The same, appended to out (the device builds a whole frame in one list).
void appendAreaColorToPixelColorList(ColorRgbList& out, const ColorRgbList& list, int pixelNum);

// Appends default colours while the list holds fewer than count.
void padWithDefaultColor(ColorRgbList& list, int count);

// The static strip of a wired product on the colour pages: each area padded
// in place to its cell count with default colours (the model keeps them: a
// stored configuration gains the colours it lacked), then sampled to that
// count and joined in strip order.
ColorRgbList areaModelToStripColorList(AreaColorModel& model, const AreaCounts& cellCounts);

}  // namespace kelto
