// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QListWidget;

namespace kh {
class ClickLabel;
}

namespace wakesong {

class MainWindowLink;
class Preview;

// The playlist editor. Created on each opening and destroyed on closing;
// every accepted close saves "playlist.sts" and refills the alarm engine's
// playlist. Previews through the engine's player.
class PlaylistEditor : public QDialog
{
    Q_OBJECT
public:
    explicit PlaylistEditor(MainWindowLink *mainWindow, QWidget *parent = nullptr);
    ~PlaylistEditor() override;

    // Start-up without a playlist: the editor blocks until it is closed.
    static void showModal(MainWindowLink *mainWindow);
    // Menus and click areas: opens the editor without blocking, or raises
    // the one already open. Returns it.
    static PlaylistEditor *showModeless(MainWindowLink *mainWindow);
    // The editor open without blocking, if any.
    static PlaylistEditor *instance();

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadList();
    void addFile();
    void removeFile();
    void moveUp();
    void moveDown();
    void playSelected();
    void stopPlayer();
    void previewFailed(const QString &path);
    // The message for a file the player cannot play, before it is removed.
    void reportUnplayable();
    void removeEntry(int row);
    // The close rules: false keeps the window open.
    bool saveOnClose();
    kh::ClickLabel *makeButton(const char *name, const QString &hoverText, int x, int y, int w, int h);

    MainWindowLink *m_mainWindow;
    QListWidget *entryList = nullptr;
    QLabel *hintLabel = nullptr;
    Preview *m_preview = nullptr;
    static QPointer<PlaylistEditor> s_modeless;
};

} // namespace wakesong
