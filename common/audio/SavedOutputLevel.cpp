// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedOutputLevel.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

namespace kh {

namespace {


// Every file written starts with this line, and loadSavedLevel refuses one that does not.
constexpr const char *kMagic = "kestrelholm-output-level 1";
// A file larger than this counts as bad: it is not read, and it is removed.
constexpr off_t kMaxFileSize = 4096;

// The per-user folder for the owner's file, made private; empty when there
// is none to be had (no runtime folder, or one we cannot trust).
std::string stateFolder()
{
    // Only an absolute runtime path is used; when it is unset or relative there is no file, and
    // the setting lives in memory only.
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || runtime[0] != '/')
        return {};
    const std::string folder = std::string(runtime) + "/kestrelholm";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return {};
    struct stat st {};
    // lstat does not follow links, so a symbolic link in place of the folder fails the directory
    // test. The folder must also belong to this user and give group and others nothing: 0700
    // passes, 0755 fails.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0)
        return {};
    return folder;
}

bool validOwner(const std::string &owner)
{
    // The owner becomes part of the file name, so only letters, digits, '-' and '_' are taken, up
    // to 64 of them. "a/b" gives an empty path.
    if (owner.empty() || owner.size() > 64)
        return false;
    for (const char c : owner) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    }
    return true;
}

bool validSinkName(const std::string &name)
{
    // The name is read back from one line, so a newline or other control byte in it would break
    // the record.
    if (name.empty() || name.size() > 1024)
        return false;
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

void writeVolume(std::ostringstream &out, const char *key, const pa_cvolume &v)
{
    // Each volume is one line: the key, the channel count, then one value per channel, e.g. "user
    // 2 32768 32768".
    out << key << ' ' << unsigned(v.channels);
    for (unsigned i = 0; i < v.channels; ++i)
        out << ' ' << v.values[i];
    out << '\n';
}

// allowEmpty: "KEY 0" stands for a volume that was never set.
bool readVolume(std::istringstream &in, const char *key, pa_cvolume *v, bool allowEmpty = false)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    std::istringstream words(line);
    std::string k;
    unsigned long channels = 0;
    if (!(words >> k) || k != key || !(words >> channels) || channels > PA_CHANNELS_MAX)
        return false;
    // A zero-channel line is taken only with allowEmpty, and only when nothing follows the count.
    if (channels == 0) {
        if (!allowEmpty || words >> k)
            return false;
        *v = pa_cvolume{};
        return true;
    }
    pa_cvolume out{};
    out.channels = uint8_t(channels);
    for (unsigned i = 0; i < channels; ++i) {
        unsigned long value = 0;
        // Each value is checked against the range before it is narrowed to pa_volume_t.
        if (!(words >> value) || value > PA_VOLUME_MAX)
            return false;
        out.values[i] = pa_volume_t(value);
    }
    if (words >> k || !pa_cvolume_valid(&out))
        return false;
    *v = out;
    return true;
}

bool readFlag(std::istringstream &in, const char *key, bool *flag)
{
    std::string line;
    if (!std::getline(in, line))
        return false;
    if (line == std::string(key) + " 0")
        *flag = false;
    else if (line == std::string(key) + " 1")
        *flag = true;
    else
        return false;
    return true;
}

} // namespace

std::string savedLevelPath(const std::string &owner)
{
    if (!validOwner(owner))
        return {};
    const std::string folder = stateFolder();
    return folder.empty() ? std::string() : folder + "/output-level-" + owner;
}

void saveSavedLevel(const std::string &path, const SavedOutputLevel &saved)
{
    if (path.empty())
        return;
    std::ostringstream out;
    out << kMagic << '\n' << "sink " << saved.sink << '\n' << "unmuted " << (saved.unmuted ? 1 : 0) << '\n'
        << "raised " << (saved.raised ? 1 : 0) << '\n';
    writeVolume(out, "user", saved.userVolume);
    writeVolume(out, "ours", saved.ourVolume);
    const std::string text = out.str();
    // The record is written to a side file that is then renamed over the real one. A reader
    // therefore sees either the old record or the whole new one.
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // O_EXCL with O_NOFOLLOW makes open fail if anything is still at the side-file name, a link
    // included. The save is then skipped without a word.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    // If the write is short or close fails, the side file is removed and the old record stays.
    bool ok = ::write(fd, text.data(), text.size()) == ssize_t(text.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0)
        ::unlink(temp.c_str());
}

void removeSavedLevel(const std::string &path)
{
    if (!path.empty())
        ::unlink(path.c_str());
}

std::unique_ptr<SavedOutputLevel> loadSavedLevel(const std::string &path)
{
    if (path.empty())
        return nullptr;
    // O_NONBLOCK keeps open from hanging on a FIFO put in the file's place; the fstat check below
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Any failure other than absence, such as a link (O_NOFOLLOW), removes what is at the
        // path.
        if (errno != ENOENT)
            removeSavedLevel(path);
        return nullptr;
    }
    std::string text;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid() && st.st_size <= kMaxFileSize;
    if (ok) {
        char buf[kMaxFileSize + 1];
        ssize_t n = 0;
        // Reading stops once more than kMaxFileSize bytes have come in, which happens if the file
        // grew after fstat; such a file is refused.
        while (text.size() <= size_t(kMaxFileSize) && (n = ::read(fd, buf, sizeof buf)) > 0)
            text.append(buf, size_t(n));
        ok = n >= 0 && text.size() <= size_t(kMaxFileSize);
    }
    ::close(fd);
    auto saved = std::make_unique<SavedOutputLevel>();
    std::istringstream in(text);
    std::string line;
    // The rfind call checks a prefix; the sink name is the rest of the line after those five
    // characters.
    ok = ok && std::getline(in, line) && line == kMagic && std::getline(in, line) && line.rfind("sink ", 0) == 0;
    if (ok) {
        saved->sink = line.substr(5);
        ok = validSinkName(saved->sink) && readFlag(in, "unmuted", &saved->unmuted)
             && readFlag(in, "raised", &saved->raised) && readVolume(in, "user", &saved->userVolume)
             && readVolume(in, "ours", &saved->ourVolume, !saved->raised) && !std::getline(in, line)
             && (saved->unmuted || saved->raised)
             && (!saved->raised || saved->userVolume.channels == saved->ourVolume.channels);
    }
    if (!ok) {
        removeSavedLevel(path);
        return nullptr;
    }
    return saved;
}

} // namespace kh
