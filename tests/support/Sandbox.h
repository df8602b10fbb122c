// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTemporaryDir>

namespace khtest {

// A temporary folder of the test's own holding the program folder
// ("program") and the settings store ("config"), message boxes and file
// dialogs answered by the test (DialogAnswerer), and the clock given back to
// the wall when the sandbox goes.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox &) = delete;
    Sandbox &operator=(const Sandbox &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    // A file in the temporary folder, outside the program folder.
    QString file(const QString &name) const { return m_dir.filePath(name); }
    // A file in the program folder.
    QString programFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace khtest
