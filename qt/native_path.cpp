#include "qt/native_path.h"

#include <sys/stat.h>

#include <cstdint>

namespace lk {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

// The length of the valid UTF-8 sequence at `at`, and its code point; 0 when it is not one.
int Utf8Sequence(const QByteArray& bytes, qsizetype at, char32_t& code) {
  const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(at);
  int length = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    code = lead;
    return 1;
  }
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
    min = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
    min = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
    min = 0x10000;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const std::uint8_t next = byte(at + k);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void AppendUtf8(QByteArray& out, char32_t code) {
  if (code < 0x80) {
    out.append(static_cast<char>(code));
  } else if (code < 0x800) {
    out.append(static_cast<char>(0xC0 | (code >> 6)));
    out.append(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.append(static_cast<char>(0xE0 | (code >> 12)));
    out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.append(static_cast<char>(0xF0 | (code >> 18)));
    out.append(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.append(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.append(static_cast<char>(0x80 | (code & 0x3F)));
  }
}

// FNV-1a: a short, stable mark of a whole name.
std::uint32_t NameHash(const QByteArray& bytes) {
  std::uint32_t hash = 2166136261u;
  for (char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace

QByteArray NativePath(const QString& path) {
  QByteArray out;
  out.reserve(path.size());
  for (qsizetype i = 0; i < path.size(); ++i) {
    const char16_t unit = path[i].unicode();
    if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
      AppendUtf8(out, QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
      ++i;
    } else if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      out.append(static_cast<char>(unit - kEscapeBase));
    } else if (QChar::isSurrogate(unit)) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

QString PathFromNative(const QByteArray& bytes) {
  QString out;
  out.reserve(bytes.size());
  for (qsizetype i = 0; i < bytes.size();) {
    char32_t code = 0;
    const int length = Utf8Sequence(bytes, i, code);
    if (length == 0) {
      out.append(QChar(static_cast<char16_t>(kEscapeBase + static_cast<std::uint8_t>(bytes[i]))));
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      out.append(QChar(QChar::highSurrogate(code)));
      out.append(QChar(QChar::lowSurrogate(code)));
    } else {
      out.append(QChar(static_cast<char16_t>(code)));
    }
    i += length;
  }
  return out;
}

std::string ShownPath(const QString& path) { return NativePath(path).toStdString(); }

bool PathOccupied(const QString& path) {
  struct stat st;
  return ::lstat(NativePath(path).constData(), &st) == 0;
}

bool PathExists(const QString& path) {
  struct stat st;
  return ::stat(NativePath(path).constData(), &st) == 0;
}

QString FolderOf(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  if (slash < 0) return QStringLiteral(".");
  if (slash == 0) return QStringLiteral("/");
  return path.left(slash);
}

QString SideFilePath(const QString& path, const QString& suffix, int reserve) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QString() : path.left(slash + 1);
  const QString name = path.mid(slash + 1);
  const QByteArray native = NativePath(name);
  const int room = kMaxNameBytes - reserve;
  if (native.size() <= room) return path + suffix;
  // "~" and eight hex digits mark a shortened name.
  const int keep = room - 9;
  qsizetype cut = 0;
  for (qsizetype i = 0; i < name.size();) {
    const int units = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
    if (NativePath(name.left(i + units)).size() > keep) break;
    i += units;
    cut = i;
  }
  const QString mark = QStringLiteral("~%1").arg(NameHash(native), 8, 16, QLatin1Char('0'));
  return folder + name.left(cut) + mark + suffix;
}

}  // namespace lk
