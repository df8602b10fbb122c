// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestFiles.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

// A temporary folder of small pictures, each one plain colour, so a test
// can tell by a pixel which picture is on the screen.
class PictureFolder
{
public:
    QString path() const { return m_dir.path(); }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // The format follows the suffix, lower-cased; "jpeg" and unknown suffixes as
    // JPEG. Qt writes no GIF: a GIF is one pixel of the colour, written by hand.
    bool picture(const QString &name, const QColor &colour, QSize size = QSize(64, 48)) const
    {
        if (name.right(3).toLower() == QLatin1String("gif")) {
            QByteArray gif = QByteArray::fromHex("474946383961010001008000");
            gif += char(0);
            gif += char(colour.red());
            gif += char(colour.green());
            gif += char(colour.blue());
            gif += QByteArray::fromHex("0000002c00000000010001000002024401003b");
            return text(name, gif);
        }
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString suffix = name.right(3).toLower();
        const char *format = suffix == QLatin1String("bmp") ? "BMP" : suffix == QLatin1String("gif") ? "GIF"
            : suffix == QLatin1String("png") ? "PNG" : "JPEG";
        return image.save(file(name), format);
    }

    bool text(const QString &name, const QByteArray &bytes = "not a picture\n") const
    {
        return khtest::writeBytes(file(name), bytes);
    }

private:
    QTemporaryDir m_dir;
};
