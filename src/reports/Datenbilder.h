// A picture whose path stands in the printed data (an article's picture file) is the
// word of whoever may change the company file: it is printed only where each of them
// could read that file himself, so that a document others get shows no picture its
// data's author could not open. One check per print.
#pragma once

#include "platform/report/Layout.h"
#include "platform/system/SharedReaders.h"

#include <QStringList>
#include <optional>

namespace zarfin {

class Datenbilder final : public report::DataPathJudge {
public:
    QString whyNot(int fd, const QString& path) override;
    // Tells the user once which pictures stayed out and why; then nothing until others do.
    void melden();

private:
    // Who may change the company file, looked up at the first picture of the print.
    std::optional<system::SharedReaders> leser_;
    QStringList ausgelassen_;
};

} // namespace zarfin
