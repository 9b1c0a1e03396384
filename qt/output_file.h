// Writing a file the user names for output (an export, a rendered picture): a regular file is
// replaced whole or not at all, and anything else that is there is written into, never replaced.
#ifndef LK_QT_OUTPUT_FILE_H_
#define LK_QT_OUTPUT_FILE_H_

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>

namespace lk {

// How a FIFO that no program reads yet is met.
enum class PipeReader {
  kWait,      // as `cat > PATH`: until a reader opens it (a command)
  kRequired,  // a failure at once (a window, which must not hang)
};

// Writes `bytes` to `path`. Where there is nothing or a regular file, a new file takes its
// place atomically and keeps the replaced file's mode (a new file gets the umask's). Where the
// path is a device, a FIFO or a terminal (also through a link, such as /dev/stdout), the bytes
// are written into it as `cat > PATH` would; a reader that goes away meanwhile is a failure,
// not a signal that ends the program. The system's reason when it fails.
std::optional<std::string> WriteOutputFile(const QString& path, const QByteArray& bytes,
                                           PipeReader reader = PipeReader::kWait);

}  // namespace lk

#endif  // LK_QT_OUTPUT_FILE_H_
