// File names as the system has them: bytes. A name that is not UTF-8 is carried in a QString
// with each stray byte as a lone surrogate (U+DC80..U+DCFF), so that it reaches the system call
// exactly as it came, where QFile::encodeName would put U+FFFD in its place. Also the names of
// the files kept beside a history file, shortened where the file's own name is long.
#ifndef LK_QT_NATIVE_PATH_H_
#define LK_QT_NATIVE_PATH_H_

#include <QByteArray>
#include <QString>
#include <string>

namespace lk {

// The name for the system calls: UTF-8, with each escaped byte given back as itself.
QByteArray NativePath(const QString& path);

// A name from the system (argv, an environment variable, a folder listing): UTF-8 decoded,
// each byte that is not part of valid UTF-8 kept as an escaped byte.
QString PathFromNative(const QByteArray& bytes);

// The name in a message, as the bytes it has (what `ls` or `cat` would print).
std::string ShownPath(const QString& path);

// The longest file name (one path component) the system takes, in bytes.
inline constexpr int kMaxNameBytes = 255;

// The name of a file kept beside `path`: its name followed by `suffix`, in the same folder.
// Where that would be longer than kMaxNameBytes with `reserve` bytes of suffix, the file's own
// name is cut (never inside a character) and marked with a short hash of the whole name, so
// that every such file of one history shares one prefix and sorts by its suffix.
QString SideFilePath(const QString& path, const QString& suffix, int reserve);

// Whether there is an entry at `path`, also a symbolic link to nothing (lstat).
bool PathOccupied(const QString& path);
// Whether `path` names something that is there, links followed (stat).
bool PathExists(const QString& path);

// The part of `path` before its last '/' ("." for a bare name, "/" for the root).
QString FolderOf(const QString& path);

}  // namespace lk

#endif  // LK_QT_NATIVE_PATH_H_
