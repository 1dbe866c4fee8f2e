// A picture file a report project names is the word of whoever may change the project
// (projects lie in a folder colleagues share and edit with the designer), and where its
// path stands in the printed data (an article's picture file) of whoever may change the
// company file as well: it is printed only where each of them could read that file
// himself, so that a document others get shows no picture its author could not open.
// The program's own pictures are printed whatever names them. One check per print.
#pragma once

#include "platform/report/Layout.h"
#include "platform/system/SharedReaders.h"

#include <QStringList>
#include <optional>

namespace zarfin {

class Datenbilder final : public report::PictureJudge {
public:
    QString whyNot(int fd, const QString& path, const QString& project, bool fromData) override;
    // Tells the user once which pictures stayed out and why; then nothing until others do.
    void melden();

private:
    // Who may change the company file and the project, looked up at their first picture of the print.
    std::optional<system::SharedReaders> firma_, projekt_;
    QString projektDatei_;
    QStringList ausgelassen_;
};

} // namespace zarfin
