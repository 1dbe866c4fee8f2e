// A file written whole through a temporary file that then takes its name, as
// QSaveFile writes it, whose new file first takes the access of the file it
// replaces (a new one that of its folder; FileAccess.h): the other users of a
// shared file can still read and write it, whatever the writer's umask and group.
#pragma once

#include <QSaveFile>

namespace zarfin::system {

class SharedSaveFile : public QSaveFile {
public:
    using QSaveFile::QSaveFile;
    // The new file takes the access of `like` instead of the file it replaces.
    SharedSaveFile(const QString& name, const QString& like) : QSaveFile(name), like_(like) {}
    // False, with the reason in errorString(), also where the new file cannot be
    // given the access: the file then stays as it is.
    bool open(OpenMode mode) override;

private:
    QString like_;
};

} // namespace zarfin::system
