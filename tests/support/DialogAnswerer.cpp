// SPDX-License-Identifier: GPL-3.0-or-later
#include "DialogAnswerer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHash>
#include <QSet>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QtDebug>

namespace khtest {

namespace {

using kh::MsgBox;

QList<MsgBox::Answer> g_answers;
QList<DialogAnswerer::Box> g_boxes;
std::function<MsgBox::Answer(const DialogAnswerer::Box &)> g_handler;
QStringList g_fileNames;
QList<DialogAnswerer::FileDialog> g_fileDialogs;

MsgBox::Icon iconOf(const QMessageBox &box)
{
    switch (box.icon()) {
    case QMessageBox::Information: return MsgBox::Information;
    case QMessageBox::Warning: return MsgBox::Exclamation;
    case QMessageBox::Question: return MsgBox::Question;
    case QMessageBox::Critical: return MsgBox::Critical;
    case QMessageBox::NoIcon: break;
    }
    return MsgBox::NoIcon;
}

MsgBox::Buttons buttonsOf(const QMessageBox &box)
{
    const QMessageBox::StandardButtons set = box.standardButtons();
    if (set == (QMessageBox::Yes | QMessageBox::No))
        return MsgBox::YesNo;
    if (set == (QMessageBox::Ok | QMessageBox::Cancel))
        return MsgBox::OkCancel;
    if (set != QMessageBox::Ok)
        qWarning("DialogAnswerer: a message box with buttons 0x%x", unsigned(set));
    return MsgBox::Ok;
}

QMessageBox::StandardButton buttonFor(MsgBox::Answer answer)
{
    switch (answer) {
    case MsgBox::AnswerOk: return QMessageBox::Ok;
    case MsgBox::AnswerCancel: return QMessageBox::Cancel;
    case MsgBox::AnswerYes: return QMessageBox::Yes;
    case MsgBox::AnswerNo: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

void answerBox(QMessageBox *box)
{
    // The file dialog's own word (a name it refuses) is the dialog's affair,
    // not the program's: taken in as a user would, not recorded.
    if (qobject_cast<QFileDialog *>(box->parentWidget())) {
        box->defaultButton() ? box->defaultButton()->click() : box->reject();
        return;
    }

    DialogAnswerer::Box shown;
    shown.text = box->text();
    shown.title = box->windowTitle();
    shown.icon = iconOf(*box);
    shown.buttons = buttonsOf(*box);
    shown.answer = shown.buttons == MsgBox::YesNo ? MsgBox::AnswerYes : MsgBox::AnswerOk;
    shown.window = box;
    if (g_handler)
        shown.answer = g_handler(shown);
    else if (!g_answers.isEmpty())
        shown.answer = g_answers.takeFirst();
    shown.window = nullptr;
    g_boxes.append(shown);

    QAbstractButton *button = box->button(buttonFor(shown.answer));
    if (!button) {
        qWarning("DialogAnswerer: the box \"%s\" has no button for answer %d", qPrintable(shown.text),
                 int(shown.answer));
        box->done(buttonFor(shown.answer));
        return;
    }
    button->click();
}

// The folders each open file dialog has read in full, from its first showing.
QHash<const QObject *, QSet<QString>> g_foldersRead;

void followReading(QFileDialog *dialog)
{
    auto *files = dialog->findChild<QFileSystemModel *>();
    if (!files || g_foldersRead.contains(dialog))
        return;
    g_foldersRead.insert(dialog, {});
    QObject::connect(files, &QFileSystemModel::directoryLoaded, dialog,
                     [dialog](const QString &path) { g_foldersRead[dialog].insert(QDir::cleanPath(path)); });
    QObject::connect(dialog, &QObject::destroyed, [dialog] { g_foldersRead.remove(dialog); });
}

void answerFileDialog(QFileDialog *dialog)
{
    followReading(dialog);
    auto *nameEdit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    DialogAnswerer::FileDialog shown;
    shown.title = dialog->windowTitle();
    shown.folder = dialog->directory().absolutePath();
    shown.filters = dialog->nameFilters();
    shown.fileName = nameEdit ? nameEdit->text() : QString();
    shown.answer = g_fileNames.isEmpty() ? QString() : g_fileNames.takeFirst();
    g_fileDialogs.append(shown);

    if (shown.answer.isEmpty() || !nameEdit) {
        if (!nameEdit)
            qWarning("DialogAnswerer: a file dialog without its file-name box");
        dialog->reject();
        return;
    }
    if (QDir::isAbsolutePath(shown.answer) && QFileInfo::exists(shown.answer)) {
        // Picked in its folder's listing and opened, as a user would. The
        // listing fills in the background; a file it never shows cannot be
        // picked, and the dialog is cancelled instead.
        auto *listing = dialog->findChild<QAbstractItemView *>(QStringLiteral("listView"));
        QAbstractItemModel *model = listing ? listing->model() : nullptr;
        const QString folder = QFileInfo(shown.answer).absolutePath();
        const auto folderRead = [dialog, folder] { return g_foldersRead.value(dialog).contains(folder); };
        // Gone to its folder, not selected by name: selectFile() would show
        // the file even where the filter hides it.
        dialog->setDirectory(folder);
        QModelIndex item;
        // Looked for among the rows the listing shows (asking the model for
        // the path would add it, filtered or not).
        const auto listed = [&] {
            item = QModelIndex();
            const QModelIndex root = listing ? listing->rootIndex() : QModelIndex();
            for (int row = 0; model && row < model->rowCount(root) && !item.isValid(); ++row) {
                const QModelIndex at = model->index(row, 0, root);
                if (at.data(QFileSystemModel::FilePathRole).toString() == shown.answer)
                    item = at;
            }
            return item.isValid();
        };
        QTest::qWaitFor([&] { return listed() || folderRead(); }, 5000);
        // Not there: the other filters are tried in turn, as a user looking
        // for the file would (say "All files (*)").
        const QString firstFilter = dialog->selectedNameFilter();
        for (const QString &filter : dialog->nameFilters()) {
            if (listed() || filter == firstFilter)
                continue;
            dialog->selectNameFilter(filter);
            QTest::qWaitFor(listed, 1000);
        }
        g_fileDialogs.last().listedUnder = item.isValid() ? dialog->selectedNameFilter() : QString();
        if (!listed()) {
            qWarning("DialogAnswerer: the file dialog lists under no filter \"%s\"", qPrintable(shown.answer));
            g_fileDialogs.last().answer.clear();
            dialog->reject();
            return;
        }
        listing->selectionModel()->select(item, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        static_cast<QDialog *>(dialog)->accept();
        if (dialog->isVisible()) {
            g_fileDialogs.last().answer.clear();
            dialog->reject();
        }
        return;
    }
    nameEdit->setText(shown.answer);
    if (QDir::isAbsolutePath(shown.answer)) {
        // A full path is taken without the dialog's check that the file
        // exists, so that tests may name files that are not there.
        static_cast<QDialog *>(dialog)->done(QDialog::Accepted);
        return;
    }
    // Anything else is typed and Open pressed, as a user would; what the
    // dialog refuses is then cancelled.
    static_cast<QDialog *>(dialog)->accept();
    if (dialog->isVisible()) {
        g_fileDialogs.last().answer.clear();
        dialog->reject();
    }
}

// Sees each dialog appear and answers it once its modal loop runs: the answer
// is posted from the show, and the dialog's exec() starts its loop right after.
class Watcher : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        if (auto *box = qobject_cast<QMessageBox *>(watched)) {
            QPointer<QMessageBox> guard(box);
            QMetaObject::invokeMethod(this, [guard] { if (guard && guard->isVisible()) answerBox(guard); },
                                      Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(watched)) {
            followReading(dialog);
            QPointer<QFileDialog> guard(dialog);
            QMetaObject::invokeMethod(this, [guard] { if (guard && guard->isVisible()) answerFileDialog(guard); },
                                      Qt::QueuedConnection);
        }
        return false;
    }
};

QPointer<Watcher> g_watcher;

} // namespace

void DialogAnswerer::start()
{
    clear();
    if (g_watcher)
        return;
    // Qt's own dialog widgets, which the test can reach, even where the
    // platform would offer native ones.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    g_watcher = new Watcher(qApp);
    qApp->installEventFilter(g_watcher);
}

void DialogAnswerer::stop()
{
    delete g_watcher.data(); // removes the filter
}

void DialogAnswerer::clear()
{
    g_answers.clear();
    g_boxes.clear();
    g_handler = nullptr;
    g_fileNames.clear();
    g_fileDialogs.clear();
}

void DialogAnswerer::setNextAnswer(MsgBox::Answer answer) { g_answers.append(answer); }

void DialogAnswerer::setBoxHandler(std::function<MsgBox::Answer(const Box &)> handler)
{
    g_handler = std::move(handler);
}

QList<DialogAnswerer::Box> DialogAnswerer::boxes() { return g_boxes; }

void DialogAnswerer::setNextFileName(const QString &path) { g_fileNames.append(path); }

QList<DialogAnswerer::FileDialog> DialogAnswerer::fileDialogs() { return g_fileDialogs; }

} // namespace khtest
