// SPDX-License-Identifier: GPL-3.0-or-later
#include "StartRoutine.h"

#include "HostedShow.h"
#include "SetupWindow.h"
#include "SlideShow.h"

#include "common/widgets/HostWindow.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextStream>

namespace glimmerreel {

Switch chooseSwitch(const QString &commandLine)
{
    // These are plain substring tests in this order: "/s /c" opens the setup, "/config" also
    // counts as "/c", and "/C" or "/S" opens nothing.
    if (commandLine.contains(QLatin1String("/c"), Qt::CaseSensitive))
        return Switch::Setup;
    if (commandLine.contains(QLatin1String("/s"), Qt::CaseSensitive))
        return Switch::Show;
    return Switch::None;
}

StartRequest parseStart(const QString &commandLine, const QString &daemonWindow)
{
    // The daemon's window is tried before any word is read; only a nonzero id from parseId counts
    // as found.
    if (const quint64 window = kh::HostWindow::parseId(daemonWindow))
        return {Switch::Hosted, window};
    const QStringList words = commandLine.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    bool root = false;
    for (int i = 0; i < words.size(); ++i) {
        const QString &word = words.at(i);
        QString id;
        // When "/p" or "-window-id" is the last word, value() gives an empty string, so no id is
        // found.
        if (word == QLatin1String("-window-id") || word == QLatin1String("--window-id") || word == QLatin1String("/p"))
            id = words.value(i + 1);
        else if (word.startsWith(QLatin1String("--window-id=")) || word.startsWith(QLatin1String("-window-id=")))
            id = word.section(QLatin1Char('='), 1);
        else if (word.startsWith(QLatin1String("/p:")))
            id = word.mid(3);
        else if (word == QLatin1String("-root") || word == QLatin1String("--root"))
            root = true;
        // Each word's id is tried as soon as it is read, so the first usable one wins even after
        // "-root": "-root --window-id=0x2a" gives Hosted with 0x2a.
        if (const quint64 window = kh::HostWindow::parseId(id))
            return {Switch::Hosted, window};
    }
    // "-root" with no usable id means the root window, 0.
    if (root)
        return {Switch::Hosted, 0};
    return {chooseSwitch(commandLine), 0};
}

int runStartRoutine(const QString &commandLine)
{
    const StartRequest request = parseStart(commandLine, qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    switch (request.what) {
    case Switch::Setup: {
        SetupWindow setup;
        // The dialog's answer is not used: Ok and Cancel both end with 0.
        setup.exec();
        return 0;
    }
    case Switch::Show: {
        SlideShow show;
        show.showFullScreen();
        return QApplication::exec();
    }
    case Switch::Hosted: {
        HostedShow show;
        if (!show.attach(request.window)) {
            // Nothing to draw into: a preview whose dialog has closed ends as quietly.
            QTextStream(stderr) << "glimmerreel: cannot draw into window 0x"
                                << QString::number(request.window, 16) << Qt::endl;
            return 0;
        }
        return QApplication::exec();
    }
    case Switch::None:
        break;
    }
    return 0;
}

} // namespace glimmerreel
