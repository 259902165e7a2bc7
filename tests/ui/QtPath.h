#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

// A native path as Qt's widgets show it, decoded the way Qt decodes file names.
inline QString qtPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.c_str());
}
