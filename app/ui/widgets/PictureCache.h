#pragma once

#include "runtime/ThreadContext.h"

#include <QImage>
#include <QRgb>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <list>
#include <memory>
#include <unordered_map>

class QSvgRenderer;

namespace kelto {

enum class ImageFit { cover, contain, fill };

// A decoded picture: vector (SVG, drawn crisp at any size) or raster. The
// format is told by the content, whatever the file's extension.
class Picture {
public:
    static std::shared_ptr<const Picture> decode(const QByteArray& bytes);
    ~Picture();

    QSizeF naturalSize() const;  // logical pixels
    qint64 costBytes() const;
    // The picture drawn into a box of box logical pixels at the given pixel
    // ratio; parts outside the box (cover) are cut off.
    QImage render(QSizeF box, ImageFit fit, qreal devicePixelRatio) const;

private:
    Picture() = default;

    std::unique_ptr<QSvgRenderer> m_svg;
    QImage m_raster;
    qint64 m_sourceBytes = 0;
};

// The decoded pictures of the thread by path, the least recently used going
// first once a limit is passed. A file that cannot be decoded is reported and
// remembered; a missing one is reported once and looked for again next time.
class PictureCache {
public:
    static constexpr int kDefaultMaxImages = 20;
    static constexpr qint64 kDefaultMaxBytes = 52'428'800;

    void setLimits(int maxImages, qint64 maxBytes);
    // nullptr when the file is missing or cannot be decoded.
    std::shared_ptr<const Picture> load(const QString& absolutePath);
    void clear();

    std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        QString path;
        std::shared_ptr<const Picture> picture;
    };
    void trim();

    int m_maxImages = kDefaultMaxImages;
    qint64 m_maxBytes = kDefaultMaxBytes;
    qint64 m_bytes = 0;
    std::list<Entry> m_entries;  // most recent first
    std::unordered_map<QString, std::list<Entry>::iterator> m_byPath;
    QSet<QString> m_reportedMissing;
};

inline PictureCache& pictureCache(ThreadContext& context) {
    return context.service<PictureCache>();
}

// The file of an asset path ("assets/images/back.png") in the installed assets.
QString assetFilePath(const QString& assetPath);

// An icon of the installed assets drawn in one colour (its shape kept, its
// own colours dropped); a null image when the file is missing.
QImage renderTintedIcon(PictureCache& pictures, const QString& assetPath, QSizeF box,
                        qreal devicePixelRatio, QRgb color);

}  // namespace kelto
