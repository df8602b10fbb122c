// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dawn/Band.h"

#include "common/widgets/ClickLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>

namespace dawntest {

// The alarm clock window's controls, found by their object names.
struct WindowControls
{
    // Every control except fadeBox and playlist goes through required, so a window that lacks one
    // stops the test run with qFatal rather than leaving a null pointer. The two optional ones use
    // findChild directly and may be nullptr.
    explicit WindowControls(const QWidget &form)
        : shownHour(required<QLabel>(form, "shownHour"))
        , shownMinute(required<QLabel>(form, "shownMinute"))
        , shownMarker(required<QLabel>(form, "shownMarker"))
        , alarmHour(required<QComboBox>(form, "alarmHour"))
        , alarmMinute(required<QComboBox>(form, "alarmMinute"))
        , alarmMarker(required<QComboBox>(form, "alarmMarker"))
        , fileLabel(required<QLabel>(form, "fileLabel"))
        , addButton(required<kh::ClickLabel>(form, "addButton"))
        , stopButton(required<kh::ClickLabel>(form, "stopButton"))
        , band(required<dawn::Band>(form, "band"))
        , snoozeLabel(required<QLabel>(form, "snoozeLabel"))
        , fadeBox(form.findChild<QCheckBox *>(QStringLiteral("fadeBox")))
        , playlist(form.findChild<QListWidget *>(QStringLiteral("playlist")))
    {
    }

    QLabel *shownHour;
    QLabel *shownMinute;
    QLabel *shownMarker;
    QComboBox *alarmHour;
    QComboBox *alarmMinute;
    QComboBox *alarmMarker;
    QLabel *fileLabel;
    kh::ClickLabel *addButton;
    kh::ClickLabel *stopButton;
    dawn::Band *band;
    QLabel *snoozeLabel;
    // Only dawnchorus has these; nullptr in dawnbell.
    QCheckBox *fadeBox;
    QListWidget *playlist;

private:
    // The control is looked up by object name and type. findChild searches recursively by default,
    // so controls nested inside child widgets are found. A child with the right name but the wrong
    // type counts as missing.
    template <typename T>
    static T *required(const QWidget &form, const char *name)
    {
        T *control = form.findChild<T *>(QLatin1String(name));
        if (!control)
            qFatal("the window has no control named \"%s\"", name);
        return control;
    }
};

// The returned struct holds raw pointers into form's children, so they stay valid only while those
// widgets live.
inline WindowControls controls(const QWidget &form)
{
    return WindowControls(form);
}

} // namespace dawntest
