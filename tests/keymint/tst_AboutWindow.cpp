// SPDX-License-Identifier: GPL-3.0-or-later
#include "keymint/AboutWindow.h"

#include "common/widgets/Layout.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

// Checks the about window's texts and colours, its fixed and centred size, the one centred
// paragraph, the drawn picture, and closing it by button or by close box.
class TestFrmAbout : public QObject
{
    Q_OBJECT
private slots:
    void showsItsTexts();
    void fixedBorderCentredOnScreen();
    void paragraphIsCentred();
    void pictureIsDrawn();
    void closes_data();
    void closes();
};

void TestFrmAbout::showsItsTexts()
{
    keymint::AboutWindow about;
    QVERIFY(about.windowTitle().contains(QLatin1String("Kestrelholm Password Generator")));
    QVERIFY(about.windowTitle().contains(QLatin1String("Vellacott")));
    // The window background is black and the name label's text white.
    QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::black));

    auto *name = about.findChild<QLabel *>(QStringLiteral("appNameLabel"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Kestrelholm Password Generator"));
    QCOMPARE(name->palette().color(QPalette::WindowText), QColor(Qt::white));
    // The & test checks one flag bit, so any alignment that includes AlignRight passes.
    QVERIFY(name->alignment() & Qt::AlignRight);
    for (const char *right : {"createdLabel", "webLabel", "mailLabel"}) {
        auto *label = about.findChild<QLabel *>(QLatin1String(right));
        QVERIFY2(label, right);
        QVERIFY(!label->text().isEmpty());
        QVERIFY(label->alignment() & Qt::AlignRight);
    }
    QVERIFY(about.findChild<QLabel *>(QStringLiteral("webLabel"))->text().startsWith(QLatin1String("http")));
    auto *mail = about.findChild<QLabel *>(QStringLiteral("mailLabel"));
    QVERIFY(mail->text().contains(QLatin1Char('@')));
    // The mail label is shown disabled.
    QVERIFY(!mail->isEnabled());
    auto *date = about.findChild<QLabel *>(QStringLiteral("dateLabel"));
    QVERIFY(date && date->alignment() & Qt::AlignHCenter);

    auto *ok = about.findChild<QPushButton *>(QStringLiteral("okButton"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("Thank's Vellacott!"));
    // In the lower right corner.
    QVERIFY(ok->geometry().right() > about.width() * 3 / 4);
    QVERIFY(ok->geometry().bottom() > about.height() * 9 / 10);
    // The button must lie wholly inside the window.
    QVERIFY(about.rect().contains(ok->geometry()));
}

void TestFrmAbout::fixedBorderCentredOnScreen()
{
    QWidget owner;
    // The small owner in the top-left corner makes centring on the owner distinguishable from
    // centring on the screen.
    owner.setGeometry(10, 10, 200, 100);
    keymint::AboutWindow about(&owner);
    QCOMPARE(about.size(), kh::sizeUnits(7470, 6315));
    // Equal minimum and maximum sizes pin the size so it cannot be resized.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(about.windowFlags() & Qt::WindowMaximizeButtonHint));
    about.show();
    // Frame geometry and screen are read only after the window is exposed, once its placement is
    // settled.
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    const QPoint middle = about.screen()->availableGeometry().center();
    // Not on its owner in the corner: within a window frame of the middle of the screen.
    QVERIFY(qAbs(about.frameGeometry().center().x() - middle.x()) <= 25);
    QVERIFY(qAbs(about.frameGeometry().center().y() - middle.y()) <= 25);
}

void TestFrmAbout::paragraphIsCentred()
{
    keymint::AboutWindow about;
    auto *box = about.findChild<QTextEdit *>(QStringLiteral("aboutText"));
    QVERIFY(box);
    QCOMPARE(box->size(), kh::sizeUnits(7215, 1815));
    // A single block means the first block's alignment belongs to the whole text.
    QCOMPARE(box->document()->blockCount(), 1);
    QVERIFY(box->document()->firstBlock().blockFormat().alignment() & Qt::AlignHCenter);
    QCOMPARE(box->font().pointSizeF(), 10.0);
    const QString text = box->toPlainText();
    for (const char *says : {"Generate", "Letters", "Numbers", "free", "guarantee", "liability"})
        QVERIFY2(text.contains(QLatin1String(says)), says);
}

void TestFrmAbout::pictureIsDrawn()
{
    keymint::AboutWindow about;
    auto *image = about.findChild<QLabel *>(QStringLiteral("pictureLabel"));
    QVERIFY(image);
    QCOMPARE(image->size(), kh::sizeUnits(3600, 3555));
    // The picture sits at the window's top-left corner.
    QVERIFY(image->geometry().left() < 10 && image->geometry().top() < 10);
    const QPixmap picture = image->pixmap();
    QVERIFY(!picture.isNull());
    const QImage pixels = picture.toImage();
    int lit = 0;
    // Samples every fourth pixel in each direction; a 100 by 100 image gives 625 samples, and more
    // than 100 of them must have a grey value above 60, so a blank or black picture fails.
    for (int y = 0; y < pixels.height(); y += 4)
        for (int x = 0; x < pixels.width(); x += 4)
            lit += qGray(pixels.pixel(x, y)) > 60;
    QVERIFY(lit > 100);
}

void TestFrmAbout::closes_data()
{
    // One row clicks the OK button, the other closes the window directly.
    QTest::addColumn<bool>("byButton");
    QTest::newRow("Thank's Vellacott!") << true;
    QTest::newRow("close box") << false;
}

void TestFrmAbout::closes()
{
    QFETCH(bool, byButton);
    keymint::AboutWindow about;
    about.show();
    QVERIFY(QTest::qWaitForWindowExposed(&about));
    // The spy is made after show(), so only the closing counts, and exactly one finished signal is
    // expected.
    QSignalSpy finished(&about, &QDialog::finished);
    if (byButton)
        QTest::mouseClick(about.findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
    else
        about.close();
    QTRY_VERIFY(!about.isVisible());
    QCOMPARE(finished.size(), 1);
}

QTEST_MAIN(TestFrmAbout)
#include "tst_AboutWindow.moc"
