// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureFolder.h"

#include "glimmerreel/SaverSettings.h"
#include "glimmerreel/ScreenPane.h"
#include "glimmerreel/SlideShow.h"

#include "common/core/SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QtTest>

using glimmerreel::SlideShow;
using glimmerreel::ScreenPane;

// The show on two screens of different sizes: the second screen's picture
// comes stretched to it with the window's, so no switch scales a picture on
// the window's thread.
class tst_ScreenPanes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void eachScreenGetsThePictureAtItsOwnSize();

private:
    static ScreenPane *pane()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *pane = qobject_cast<ScreenPane *>(window); pane && pane->isVisible())
                return pane;
        }
        return nullptr;
    }

    QTemporaryDir m_settings;
};

void tst_ScreenPanes::initTestCase()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    kh::SettingsStore::setFolder(m_settings.path());
}

void tst_ScreenPanes::eachScreenGetsThePictureAtItsOwnSize()
{
    PictureFolder pictures;
    QVERIFY(pictures.picture(QStringLiteral("a.jpg"), Qt::red, QSize(1600, 1200)));
    QVERIFY(pictures.picture(QStringLiteral("b.jpg"), Qt::blue, QSize(1600, 1200)));
    QVERIFY(glimmerreel::SaverSettings::save(pictures.path(), QStringLiteral("60")));
    SlideShow form;
    form.showFullScreen();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ScreenPane *second = pane();
    QVERIFY(second);
    QCOMPARE(second->size(), QSize(640, 480));
    auto *image1 = form.findChild<QLabel *>(QStringLiteral("pictureLabel"));
    auto *timer1 = form.findChild<QTimer *>(QStringLiteral("pictureTimer"));

    // The first picture was asked for before the second screen had its
    // window: that screen stretches the window's one as it draws.
    QTRY_VERIFY_WITH_TIMEOUT(form.hasPictureReady(), 10000);
    QMetaObject::invokeMethod(timer1, "timeout");
    QCOMPARE(image1->pixmap().size(), QSize(800, 600));
    QCOMPARE(second->picture().size(), QSize(800, 600));

    // From then on every picture comes at both sizes.
    QTRY_VERIFY_WITH_TIMEOUT(form.hasPictureReady(), 10000);
    QMetaObject::invokeMethod(timer1, "timeout");
    QCOMPARE(image1->pixmap().size(), QSize(800, 600));
    QCOMPARE(second->picture().size(), QSize(640, 480));
    const QColor shown(second->picture().toImage().pixel(320, 240));
    QVERIFY2(shown.blue() > 200 && shown.red() < 50, qPrintable(shown.name()));
    QCOMPARE(QColor(image1->pixmap().toImage().pixel(400, 300)), shown);
    form.close();
}

int main(int argc, char *argv[])
{
    // Two screens side by side, as a desk with a laptop and a monitor has.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "two", "x": 800, "y": 0, "width": 640, "height": 480, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    QApplication app(argc, argv);
    tst_ScreenPanes test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ScreenPanes.moc"
