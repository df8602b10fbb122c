#pragma once

#include "common/MediaEngine.h"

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

// The playlist editor. Created on each opening and destroyed on closing;
// every accepted close saves "playlist.sts" and refills the main window's
// list. Previews through the main window's player.
class Form2 : public QDialog
{
    Q_OBJECT
public:
    explicit Form2(MainWindowLink *form1, QWidget *parent = nullptr);
    ~Form2() override;

    // Start-up without a playlist: the editor blocks until it is closed.
    static void showModal(MainWindowLink *form1);
    // Menus and click areas: opens the editor without blocking, or raises
    // the one already open. Returns it.
    static Form2 *showModeless(MainWindowLink *form1);
    // The editor open without blocking, if any.
    static Form2 *instance();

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
    void previewStateChanged(kh::MediaEngine::State state);
    void removeEntry(int row);
    // The close rules: false keeps the window open.
    bool saveOnClose();
    kh::ClickLabel *makeButton(const char *name, const QString &hoverText, int x, int y, int w, int h);

    MainWindowLink *m_form1;
    QListWidget *List1 = nullptr;
    QLabel *Label5 = nullptr;
    // The entry being previewed until its playback ends or is replaced, so
    // a file the player rejects only after starting is removed too.
    QString m_previewPath;
    static QPointer<Form2> s_modeless;
};

} // namespace wakesong
