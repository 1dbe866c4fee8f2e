// Lays a project out onto pages while the program hands over its data: the
// page objects when a page starts, table rows while they fit (else "page
// full"), the table's footer and the texts that follow the table, one label
// per slot of a label sheet or one card per page. A list with a group break
// ends its letter and begins the next one when the break's value changes.
#pragma once

#include "platform/report/Expression.h"
#include "platform/report/Pages.h"
#include "platform/report/Project.h"

#include <QHash>
#include <QFont>
#include <QImage>
#include <QSet>
#include <memory>
#include <optional>
#include <vector>

namespace zarfin::report {

// Pictures the program hands over by handle: registered while a print needs them.
long registerPicture(const QImage& image);
void releasePicture(long handle);
// The picture behind a handle; a null image when unknown.
QImage pictureOfHandle(long handle);

// Judges a picture file that a project names before it is printed: a path typed into
// the project is the word of whoever may change the project file, one that names data
// (a field or variable) that of the data's authors too; only the program knows who
// they are.
class PictureJudge {
public:
    virtual ~PictureJudge() = default;
    // Why the file open on `fd` (named `path`) stays out of the print of the project
    // file `project`, `fromData` where the printed data gave the path: German, naming
    // it; empty where it may be printed.
    virtual QString whyNot(int fd, const QString& path, const QString& project, bool fromData) = 0;
};

class PageBuilder {
public:
    PageBuilder(Project project, const Scope& scope);
    ~PageBuilder();

    const Project& project() const { return project_; }
    // Every name the project's expressions refer to.
    const QSet<QString>& usedNames() const { return used_; }
    // The expressions that do not parse, with the object they belong to.
    QStringList errors() const { return errors_; }
    // Picture files of the project at `projectFile` are printed only where `judge` lets
    // them; without one, every picture that can be read is printed.
    void judgePictures(std::shared_ptr<PictureJudge> judge, const QString& projectFile) {
        judge_ = std::move(judge);
        projectFile_ = projectFile;
    }

    // The printing steps; each returns an engine result (0, -998, -28).
    int print();
    int printFields();
    int printFieldsEnd();
    void resetDocument();

    // The break's value for the row handed over; none when the project has no break.
    std::optional<QString> groupValue() const;

    int pageCount() const { return int(pages_.pages.size()); }
    int documentPage() const { return docPage_; }
    QHash<QString, double>& sums() { return sums_; }
    RenderedPages finish();

private:
    struct Compiled;
    class LastRow;
    void startPage();
    void endPage();
    void drawObject(const LayoutObject& o, const Compiled& c, QPointF offset, double* heightOut = nullptr);
    double tableRowHeight(const std::vector<QStringList>& cells, const QFont& font) const;
    void drawTableHeader();
    double drawCells(const std::vector<QStringList>& cells, const QFont& font, double y, bool measureOnly);
    std::vector<QStringList> cellTexts(bool footer) const;
    bool condition(const Compiled& c) const;
    void rememberRow();

    Project project_;
    const Scope& scope_;
    std::shared_ptr<PictureJudge> judge_;
    QString projectFile_;
    std::vector<Compiled> compiled_;
    QSet<QString> used_;
    QStringList errors_;
    const LayoutObject* table_ = nullptr;
    int tableIndex_ = -1;
    QFont zeilenSchrift_, kopfSchrift_;
    std::vector<Expression> sumExpressions_;
    QHash<QString, double> sums_;
    Expression groupBreak_;
    std::optional<QString> groupValue_;   // the break's value of the letter being printed
    std::unique_ptr<LastRow> lastRow_;
    // Where expressions find their names: the row handed over, or the letter's
    // last row while that letter ends after the next row was handed over.
    const Scope* active_;

    RenderedPages pages_;
    Page* page_ = nullptr;
    bool pageOpen_ = false;
    bool pageFull_ = false;
    bool newDocument_ = true;
    bool tableEnded_ = false;
    int docPage_ = 0;
    double cursor_ = 0;        // mm: next table row
    double rowsStart_ = 0;     // mm: first row of the page
    int labelSlot_ = 0;
};

} // namespace zarfin::report
