// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.h"

#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <cmath>

namespace kh {

int px(int units)
{
    // Rounds to the nearest pixel, halves away from zero: 22 units is 1.47 pixels and gives 1, 23
    // units is 1.53 and gives 2.
    return int(std::lround(double(units) / kUnitsPerPixel));
}

int units(int pixels)
{
    // Exact inverse only for whole pixels: units(px(22)) gives 15, not 22.
    return pixels * kUnitsPerPixel;
}

QRect rectUnits(int left, int top, int width, int height)
{
    // Each value is rounded on its own, so the right edge can differ by a pixel from px(left +
    // width).
    return QRect(px(left), px(top), px(width), px(height));
}

QSize sizeUnits(int width, int height)
{
    return QSize(px(width), px(height));
}

namespace {

// Keyed by the lowercased designed name; each list is in order of preference.
const QHash<QString, QStringList> &fallbacks()
{
    // Liberation Sans matches Arial's metrics; the old bitmap "MS Sans Serif"
    // and Tahoma are closest to it too. DejaVu Sans is Verdana's wide cousin.
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("arial"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("ms sans serif"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("tahoma"), {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("verdana"), {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
        {QStringLiteral("comic sans ms"), {QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")}},
        {QStringLiteral("times new roman"), {QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")}},
        {QStringLiteral("courier new"), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")}},
    };
    return table;
}

} // namespace

QString fontFamily(const QString &designed)
{
    const QStringList installed = QFontDatabase::families();
    // The designed name wins when installed under any letter case, and is returned as given.
    if (installed.contains(designed, Qt::CaseInsensitive))
        return designed;
    // A name missing from the table gives an empty list, so the loop is skipped.
    for (const QString &candidate : fallbacks().value(designed.toLower())) {
        if (installed.contains(candidate, Qt::CaseInsensitive))
            return candidate;
    }
    // With no candidate installed, the designed name is left for QFont's substitutions and
    // matching.
    return designed;
}

void installFontFallbacks()
{
    static bool done = false;
    if (done)
        return;
    // Set before the loop, so every later call returns at once.
    done = true;
    const auto &table = fallbacks();
    for (auto it = table.begin(); it != table.end(); ++it)
        QFont::insertSubstitutions(it.key(), it.value());
}

QFont designFont(const QString &family, qreal points, bool bold, bool italic)
{
    installFontFallbacks();
    // The family is resolved before the size and style are applied.
    QFont font(fontFamily(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

} // namespace kh
