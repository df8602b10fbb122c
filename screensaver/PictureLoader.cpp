#include "PictureLoader.h"

#include "PictureList.h"

#include <QFile>
#include <QImageReader>

namespace glimmerreel {

namespace {

// The file as the reader sees it; once `cancel` is set it reads as ended,
// so a decode that is no longer wanted finishes within one buffer.
class CancellableFile : public QIODevice
{
public:
    CancellableFile(const QString &path, const std::atomic<bool> *cancel)
        : m_file(path), m_cancel(cancel)
    {
    }
    bool open(OpenMode mode) override
    {
        return m_file.open(mode) && QIODevice::open(mode);
    }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 pos) override { return QIODevice::seek(pos) && m_file.seek(pos); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        if (m_cancel && m_cancel->load())
            return -1;
        return m_file.read(data, max);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QFile m_file;
    const std::atomic<bool> *m_cancel;
};

bool cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

} // namespace

QSize coverSize(const QSize &full, const QSize &screen)
{
    if (full.isEmpty() || screen.isEmpty())
        return full;
    for (int denominator : {8, 4, 2}) {
        const QSize reduced(full.width() / denominator, full.height() / denominator);
        if (reduced.width() >= screen.width() && reduced.height() >= screen.height())
            return reduced;
    }
    return full;
}

QImage loadScaledPicture(const QString &path, const QSize &size, const std::atomic<bool> *cancel)
{
    CancellableFile file(path, cancel);
    if (!file.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&file);
    // Much larger than the screen: the reader decodes at the reduced scale
    // that still covers it and scales smoothly from there itself. A separate
    // smooth pass over the reduced picture would hold a second copy of it.
    if (reader.format() == "jpeg" && coverSize(reader.size(), size) != reader.size())
        reader.setScaledSize(size);
    QImage picture = reader.read();
    if (picture.isNull() || cancelled(cancel))
        return QImage();
    if (picture.size() != size && size.isValid())
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QImage loadNextPicture(PictureList &list, const QSize &size, const std::atomic<bool> *cancel)
{
    for (int tries = 0; tries < list.listCount(); ++tries) {
        if (!list.scanToPicture())
            return QImage();
        QImage picture = loadScaledPicture(list.selectedPath(), size, cancel);
        list.selectNext();
        if (!picture.isNull() || cancelled(cancel))
            return picture;
    }
    return QImage();
}

} // namespace glimmerreel
