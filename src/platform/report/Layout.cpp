/*
 * Turns a project's objects and expressions into drawing steps on pages, driven by the program row
 * by row. The constructor parses the expressions into compiled_, which runs index for index with
 * project_.objects. print() then opens a page or fills a label slot, printFields() places a table
 * row at cursor_, and printFieldsEnd() adds the footer and the texts after the table. A result of
 * -998 means the row or ending was not drawn: the caller opens a page with print() and repeats the
 * call. Expressions drawn on a page read their names through active_, which is switched to the
 * remembered last row while a letter is being closed. Positions stay in millimetres until they are
 * handed to a Page.
 */
#include "platform/report/Layout.h"

#include "platform/log/ErrorLog.h"
#include "platform/system/FileAccess.h"

#include <QFile>
#include <QFontMetricsF>
#include <QImageReader>
#include <QMutex>

namespace zarfin::report {

namespace {

constexpr double zellRand = 1.0;      // mm inside a table cell
constexpr double tabellenAbstand = 3; // mm between the table's end and the texts after it

double einheiten(double mm) { return mm * unitsPerMm; }

// The pixel size counts drawing units, so the metrics of this font are in page units too. 10 pt
// gives 10 * 0.3528 * 10 + 0.5 = 35.78, cut to 35. The lower bound of 1 is needed because Qt
// refuses a pixel size of 0.
QFont schriftVon(const FontSpec& f) {
    QFont font(f.family);
    // Points to tenths of a millimetre: 1 pt = 0.3528 mm.
    font.setPixelSize(qMax(1, int(f.size * 0.3528 * unitsPerMm + 0.5)));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    return font;
}

// Splits a text into lines that fit the width (in units), at blanks where possible.
QStringList umbrechen(const QString& text, const QFontMetricsF& fm, double breite) {
    QStringList aus;
    QString einheitlich = text;
    // The pair has to go first: replacing a single \r before it would turn each \r\n into two
    // breaks and add empty lines.
    einheitlich.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace('\r', '\n');
    for (const QString& absatz : einheitlich.split('\n')) {
        // A paragraph that fits keeps its blanks as they are. An empty text also ends up as one
        // empty line, so it still takes up a line's height.
        if (fm.horizontalAdvance(absatz) <= breite) { aus << absatz; continue; }
        QString zeile;
        for (const QString& wort : absatz.split(' ')) {
            const QString probe = zeile.isEmpty() ? wort : zeile + ' ' + wort;
            if (fm.horizontalAdvance(probe) <= breite || zeile.isEmpty()) {
                zeile = probe;
                while (fm.horizontalAdvance(zeile) > breite && zeile.size() > 1) {
                    // Finds the longest beginning that fits, but at least one character, so the
                    // rest shrinks on each turn and the loop ends even when the width is zero or
                    // negative. With room for four equally wide characters, ABCDEFGHIJ becomes
                    // ABCD, EFGH and IJ.
                    qsizetype n = zeile.size() - 1;
                    while (n > 1 && fm.horizontalAdvance(zeile.left(n)) > breite) --n;
                    aus << zeile.left(n);
                    zeile = zeile.mid(n);
                }
            } else {
                aus << zeile;
                zeile = wort;
            }
        }
        aus << zeile;
    }
    return aus;
}

// Handles and their pictures for the whole process; the mutex guards the map and also the counter
// in registerPicture().
struct BildRegister {
    QMutex mutex;
    QHash<long, QImage> bilder;
};
// A local static is built on first use, so it is ready even if another file's static
// initialisation asks for it, and C++ makes that first use thread-safe.
BildRegister& bildRegister() {
    static BildRegister r;
    return r;
}

// A picture named by a field lies where its users keep pictures, which others may
// share: a pipe or device there is never waited on, another user's link never followed.
// The judge, where one is given, decides on the very file that was opened.
QImage bildDatei(const QString& pfad, PictureJudge* richter, const QString& projekt, bool ausDaten) {
    QFile datei;
    QString verweigert;
    if (!pfad.isEmpty() && system::openToRead(datei, pfad, &verweigert) && richter)
        verweigert = richter->whyNot(datei.handle(), pfad, projekt, ausDaten);
    if (!verweigert.isEmpty()) {
        errorlog::record(QStringLiteral("Report"), 0, verweigert);
        return {};
    }
    // Having no refusal does not mean the file is open: a path that is empty or could not be
    // opened without a reason given ends here as a null image, with nothing logged.
    return datei.isOpen() ? QImageReader(&datei).read() : QImage();
}

} // namespace

// The image is returned by value and shares its data, so it stays valid when the handle is
// released afterwards.
QImage pictureOfHandle(long handle) {
    BildRegister& r = bildRegister();
    QMutexLocker lock(&r.mutex);
    return r.bilder.value(handle);
}

long registerPicture(const QImage& image) {
    // Counted up before use, so the first handle is 1 and 0 is not given out. Released numbers are
    // not used again.
    static long nächster = 0;
    BildRegister& r = bildRegister();
    QMutexLocker lock(&r.mutex);
    r.bilder.insert(++nächster, image);
    return nächster;
}

// Pages already drawn keep their picture, as the drawing step holds its own QImage. An unknown
// handle changes nothing.
void releasePicture(long handle) {
    BildRegister& r = bildRegister();
    QMutexLocker lock(&r.mutex);
    r.bilder.remove(handle);
}

// The parsed expressions of one layout object. For a table, lines and footers have one entry per
// column, in column order, even where the expression is empty.
struct PageBuilder::Compiled {
    Expression condition;
    std::vector<Expression> lines;     // text lines, picture, table columns
    std::vector<Expression> footers;   // table footer cells
};

// The names as the letter's last printed row had them, with the letter's sums
// and page: its footer and closing texts are printed when the next row is
// already defined.
class PageBuilder::LastRow final : public Scope {
public:
    explicit LastRow(const PageBuilder& builder) : builder_(builder) {}
    std::optional<Value> lookup(const QString& name) const override {
        // Sums are read live from the builder and come before the remembered values, so a name
        // that is both gives the current sum.
        const auto s = builder_.sums_.constFind(name);
        if (s != builder_.sums_.constEnd()) return Value::ofNumber(*s);
        const auto w = values.constFind(name);
        if (w == values.constEnd()) return std::nullopt;
        return *w;
    }
    int page() const override { return builder_.docPage_; }

    QHash<QString, Value> values;

private:
    const PageBuilder& builder_;
};

// The scope is kept by reference and must outlive the builder. table_ points into
// project_.objects, so that list must not change once this has run.
PageBuilder::PageBuilder(Project project, const Scope& scope)
    : project_(std::move(project)), scope_(scope), lastRow_(std::make_unique<LastRow>(*this)), active_(&scope) {
    pages_.pageMm = project_.page;
    // A faulty expression is reported in errors_ but still returned, because leaving it out would
    // shift the indexes of the ones after it. The names gathered in used_ are the ones
    // rememberRow() saves later.
    auto übersetzen = [&](const QString& text, const QString& wo) {
        Expression e = Expression::parse(text);
        if (!e.valid()) errors_ << wo + ": " + e.error();
        for (const QString& n : e.names()) used_.insert(n);
        return e;
    };
    for (int i = 0; i < project_.objects.size(); ++i) {
        const LayoutObject& o = project_.objects[i];
        const QString wo = o.name.isEmpty() ? "Objekt " + QString::number(i + 1) : o.name;
        Compiled c;
        c.condition = übersetzen(o.condition, wo);
        if (o.type == LayoutObject::Table) {
            // The first table is the one that takes rows. A further one is still compiled, to keep
            // compiled_ in step with the objects.
            if (!table_) {
                table_ = &project_.objects[i];
                tableIndex_ = i;
                zeilenSchrift_ = schriftVon(o.font);
                kopfSchrift_ = schriftVon(o.headFont);
            }
            for (const Column& col : o.columns) {
                c.lines.push_back(übersetzen(col.expression, wo + ", Spalte " + col.title));
                c.footers.push_back(übersetzen(col.footer, wo + ", Fuß " + col.title));
            }
        } else {
            for (const QString& l : o.lines) c.lines.push_back(übersetzen(l, wo));
        }
        compiled_.push_back(std::move(c));
    }
    for (const auto& [name, ausdruck] : project_.sums) {
        sumExpressions_.push_back(übersetzen(ausdruck, name));
        // Entered at once, so a sum has the value 0 before the first row. sumExpressions_ has the
        // same order as project_.sums.
        sums_.insert(name, 0);
    }
    // For the other kinds groupBreak_ stays empty, and groupValue() then gives no value.
    if (project_.kind == Liste) groupBreak_ = übersetzen(project_.groupBreak, QStringLiteral("Gruppenwechsel"));
}

PageBuilder::~PageBuilder() = default;

// An object without a condition is printed.
bool PageBuilder::condition(const Compiled& c) const {
    return c.condition.empty() || c.condition.evaluate(*active_).toBool();
}

// page_ points into pages_.pages and must be dropped before that list grows or is moved away.
void PageBuilder::endPage() {
    page_ = nullptr;
    pageOpen_ = false;
}

void PageBuilder::startPage() {
    endPage();
    pages_.pages.push_back(Page());
    page_ = &pages_.pages.back();
    pageOpen_ = true;
    pageFull_ = false;
    labelSlot_ = 0;
    // docPage_ counts the pages of the current document, not of the whole run: with the flag set,
    // the next page is number 1 again.
    if (newDocument_) { docPage_ = 0; newDocument_ = false; }
    ++docPage_;
    // On a label sheet the objects belong to the slots, and print() draws them there.
    if (project_.kind == Etikett) return;
    for (int i = 0; i < project_.objects.size(); ++i) {
        const LayoutObject& o = project_.objects[i];
        if (o.type == LayoutObject::Table || o.afterTable) continue;
        if (condition(compiled_[i])) drawObject(o, compiled_[i], {});
    }
    if (table_) {
        // Later pages of a document can start the table higher up. With a top of 100 and a
        // followTop of 40, rows begin at 100 mm on page one and at 40 mm from page two on; a
        // followTop of 0 keeps 100.
        cursor_ = docPage_ > 1 && table_->followTop > 0 ? table_->followTop : table_->rect.top();
        drawTableHeader();
        // Taken after the header, so cursor_ > rowsStart_ means that the page already holds a row.
        rowsStart_ = cursor_;
    }
}

// The offset is in millimetres. heightOut is written for texts only, so the caller has to preset
// it for the other types.
void PageBuilder::drawObject(const LayoutObject& o, const Compiled& c, QPointF offset, double* heightOut) {
    Page& p = *page_;
    const QRectF r(einheiten(o.rect.x() + offset.x()), einheiten(o.rect.y() + offset.y()), einheiten(o.rect.width()),
                   einheiten(o.rect.height()));
    switch (o.type) {
    case LayoutObject::Text: {
        const QFont font = schriftVon(o.font);
        const QFontMetricsF fm(font);
        double y = r.top();
        for (const Expression& e : c.lines) {
            const QString text = e.evaluate(*active_).toText();
            if (o.skipEmptyLines && text.trimmed().isEmpty()) continue;
            for (const QString& zeile : umbrechen(text, fm, r.width())) {
                double x = r.left();
                if (o.align == Align::Right) x = r.right() - fm.horizontalAdvance(zeile);
                else if (o.align == Align::Center) x = r.left() + (r.width() - fm.horizontalAdvance(zeile)) / 2;
                // y is the top of the line, while a text step is placed by its baseline; the
                // ascent makes up the difference.
                p.text(QPointF(x, y + fm.ascent()), zeile, font);
                y += fm.lineSpacing();
            }
        }
        // Long texts may run below their rectangle and are not cut; the larger of the two heights
        // is reported so that what follows does not overlap.
        if (heightOut) *heightOut = qMax(r.height(), y - r.top()) / unitsPerMm;
        break;
    }
    case LayoutObject::Line: p.line(r.topLeft(), r.bottomRight(), einheiten(o.lineWidth)); break;
    case LayoutObject::Rectangle: p.rect(r, einheiten(o.lineWidth), o.fill); break;
    case LayoutObject::Picture: {
        if (c.lines.empty()) break;
        const Expression& quelle = c.lines.front();
        const Value v = quelle.evaluate(*active_);
        // A picture value brings its handle, anything else is taken as a file path. Whether the
        // expression contains names tells the judge if the path came from the data or stands in
        // the project itself.
        QImage bild = v.kind == Value::Picture
                          ? pictureOfHandle(v.handle)
                          : bildDatei(v.toText(), judge_.get(), projectFile_, !quelle.names().isEmpty());
        if (bild.isNull()) break;
        // Scaled to fit without distortion and placed at the top left. A picture of 400 x 200
        // pixels in a field of 300 x 300 units becomes 300 x 150.
        const QSizeF passend = QSizeF(bild.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.image(QRectF(r.topLeft(), passend), bild);
        break;
    }
    case LayoutObject::Table: break;
    }
}

// Wraps the cells for the column width less the margin on both sides. The font chosen here must be
// the one later given to drawCells(), otherwise the lines would not fit their columns.
std::vector<QStringList> PageBuilder::cellTexts(bool footer) const {
    std::vector<QStringList> zellen;
    const Compiled& c = compiled_[std::size_t(tableIndex_)];
    const std::vector<Expression>& ausdrücke = footer ? c.footers : c.lines;
    const QFontMetricsF fm(footer ? kopfSchrift_ : zeilenSchrift_);
    for (std::size_t i = 0; i < ausdrücke.size(); ++i) {
        const QString text = ausdrücke[i].evaluate(*active_).toText();
        zellen.push_back(umbrechen(text, fm, einheiten(table_->columns[qsizetype(i)].width - 2 * zellRand)));
    }
    return zellen;
}

// Measuring and drawing share this code so that both give the same height. The y is in
// millimetres, and moving cursor_ is left to the caller.
double PageBuilder::drawCells(const std::vector<QStringList>& cells, const QFont& font, double y, bool measureOnly) {
    const QFontMetricsF fm(font);
    qsizetype zeilen = 1;
    for (const QStringList& z : cells) zeilen = qMax(zeilen, z.size());
    // The tallest cell sets the height. Two lines with a spacing of 42 units give 2 * 42 / 10 +
    // 1.2 = 9.6 mm.
    const double höhe = zeilen * fm.lineSpacing() / unitsPerMm + 2 * zellRand * 0.6;
    if (measureOnly) return höhe;
    Page& p = *page_;
    double x = table_->rect.left();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Column& col = table_->columns[qsizetype(i)];
        const double links = einheiten(x + zellRand), breite = einheiten(col.width - 2 * zellRand);
        double zy = einheiten(y + zellRand * 0.6);
        for (const QString& zeile : cells[i]) {
            double zx = links;
            if (col.align == Align::Right) zx = links + breite - fm.horizontalAdvance(zeile);
            else if (col.align == Align::Center) zx = links + (breite - fm.horizontalAdvance(zeile)) / 2;
            p.text(QPointF(zx, zy + fm.ascent()), zeile, font);
            zy += fm.lineSpacing();
        }
        x += col.width;
    }
    return höhe;
}

void PageBuilder::drawTableHeader() {
    std::vector<QStringList> köpfe;
    bool irgendeiner = false;
    for (const Column& c : table_->columns) {
        köpfe.push_back(QStringList{c.title});
        irgendeiner = irgendeiner || !c.title.isEmpty();
    }
    // Without a single title there is neither a header row nor its line, and cursor_ stays at the
    // top.
    if (!irgendeiner) return;
    const double h = drawCells(köpfe, kopfSchrift_, cursor_, false);
    cursor_ += h;
    if (table_->separators) {
        page_->line(QPointF(einheiten(table_->rect.left()), einheiten(cursor_)),
                    QPointF(einheiten(table_->rect.right()), einheiten(cursor_)), einheiten(0.3));
    }
}

int PageBuilder::print() {
    if (project_.kind == Etikett) {
        const LabelSheet& l = project_.labels;
        if (!pageOpen_ || newDocument_ || labelSlot_ >= l.rows * l.columns) startPage();
        // Slots fill row by row: with three columns, slot 7 lies in row 2, column 1, both counted
        // from 0.
        const int zeile = labelSlot_ / l.columns, spalte = labelSlot_ % l.columns;
        const QPointF versatz(l.left + spalte * (l.width + l.gapX), l.top + zeile * (l.height + l.gapY));
        for (int i = 0; i < project_.objects.size(); ++i)
            if (condition(compiled_[std::size_t(i)]))
                drawObject(project_.objects[i], compiled_[std::size_t(i)], versatz);
        ++labelSlot_;
        return 0;
    }
    // A card takes a new page on each call. For a list a call changes nothing while the open page
    // still has room and belongs to the current document.
    if (project_.kind == Karte || !pageOpen_ || pageFull_ || newDocument_) startPage();
    return 0;
}

void PageBuilder::rememberRow() {
    // Cleared first, so a name the scope no longer knows does not keep the value of an earlier
    // row.
    lastRow_->values.clear();
    for (const QString& name : std::as_const(used_))
        if (std::optional<Value> v = scope_.lookup(name)) lastRow_->values.insert(name, std::move(*v));
}

std::optional<QString> PageBuilder::groupValue() const {
    // The break is read from scope_, not active_: it has to show the new row's value even while
    // the old letter is still being closed.
    if (groupBreak_.empty()) return std::nullopt;
    return groupBreak_.evaluate(scope_).toText();
}

int PageBuilder::printFields() {
    if (!table_) return -28;
    if (const std::optional<QString> wert = groupValue()) {
        if (groupValue_ && *groupValue_ != *wert) {
            // The old letter ends with its own last row. If that end returns -998, active_ and
            // groupValue_ stay as they are: the page print() opens next still shows the old
            // letter's data, and the repeated call arrives here again.
            active_ = lastRow_.get();
            const int ende = printFieldsEnd();
            if (ende != 0) return ende;
            active_ = &scope_;
            // Only now, with active_ back on the new row, may the next document begin; the page
            // opened below draws its objects from that row.
            resetDocument();
        }
        groupValue_ = *wert;
    }
    if (!pageOpen_ || newDocument_) startPage();
    if (pageFull_) return -998;
    const std::vector<QStringList> zellen = cellTexts(false);
    const QFont& font = zeilenSchrift_;
    const double h = drawCells(zellen, font, cursor_, true);
    // With cursor_ at 268, a row of 6 mm and a bottom at 270, 274 is too far and the page is full.
    // The first row of a page is placed whatever its height, because a row taller than the table
    // would otherwise be refused on each new page.
    if (cursor_ + h > table_->rect.bottom() && cursor_ > rowsStart_) {
        pageFull_ = true;
        return -998;
    }
    drawCells(zellen, font, cursor_, false);
    cursor_ += h;
    // Added only after the row is drawn: a row refused with -998 is handed over again and would
    // count twice.
    for (std::size_t i = 0; i < sumExpressions_.size(); ++i) {
        const QString& name = project_.sums[qsizetype(i)].first;
        sums_[name] += sumExpressions_[i].evaluate(scope_).toNumber();
    }
    if (!groupBreak_.empty()) rememberRow();
    return 0;
}

// Measures the footer and the closing texts together before drawing them, so they stay on one
// page. Once done, further calls return 0 without drawing until resetDocument().
int PageBuilder::printFieldsEnd() {
    // After the end of a document nothing new has begun: no empty page for it.
    if (!table_ || tableEnded_ || newDocument_) return 0;
    if (!pageOpen_ || pageFull_) startPage();
    const Compiled& c = compiled_[std::size_t(tableIndex_)];
    bool mitFuß = false;
    for (const Expression& e : c.footers) mitFuß = mitFuß || !e.empty();
    const QFont& fußSchrift = kopfSchrift_;
    std::vector<QStringList> fuß;
    double höhe = 0;
    if (mitFuß) {
        fuß = cellTexts(true);
        höhe += drawCells(fuß, fußSchrift, cursor_, true);
    }
    // The texts after the table, measured by a dry run of their lines.
    std::vector<int> danach;
    for (int i = 0; i < project_.objects.size(); ++i) {
        const LayoutObject& o = project_.objects[i];
        if (!o.afterTable || !condition(compiled_[std::size_t(i)])) continue;
        danach.push_back(i);
        // Font, width and the skipping of empty lines must match drawObject(), or the measured
        // height would differ from the drawn one.
        const QFontMetricsF fm(schriftVon(o.font));
        qsizetype zeilen = 0;
        for (const Expression& e : compiled_[std::size_t(i)].lines) {
            const QString t = e.evaluate(*active_).toText();
            if (o.skipEmptyLines && t.trimmed().isEmpty()) continue;
            zeilen += umbrechen(t, fm, einheiten(o.rect.width())).size();
        }
        höhe += tabellenAbstand + qMax(o.rect.height(), zeilen * fm.lineSpacing() / unitsPerMm);
    }
    // The ending may go below the table's area: on a page 297 mm high with a table bottom of 250,
    // the limit is 282.
    const double grenze = qMax(table_->rect.bottom(), project_.page.height() - 15);
    if (cursor_ + höhe > grenze && cursor_ > rowsStart_) {
        pageFull_ = true;
        return -998;
    }
    if (mitFuß) {
        if (table_->separators) {
            page_->line(QPointF(einheiten(table_->rect.left()), einheiten(cursor_)),
                        QPointF(einheiten(table_->rect.right()), einheiten(cursor_)), einheiten(0.3));
        }
        cursor_ += drawCells(fuß, fußSchrift, cursor_, false);
    }
    for (int i : danach) {
        const LayoutObject& o = project_.objects[i];
        cursor_ += tabellenAbstand;
        double h = 0;
        // The offset brings the object's top to cursor_ and leaves its horizontal place alone: a
        // top of 200 with cursor_ at 120 gives -80.
        drawObject(o, compiled_[std::size_t(i)], QPointF(0, cursor_ - o.rect.top()), &h);
        cursor_ += h;
    }
    tableEnded_ = true;
    return 0;
}

// Opens no page itself; newDocument_ makes the next startPage() count from 1. The sums keep their
// names and go back to 0.
void PageBuilder::resetDocument() {
    newDocument_ = true;
    groupValue_.reset();
    pageFull_ = false;
    tableEnded_ = false;
    for (auto it = sums_.begin(); it != sums_.end(); ++it) it.value() = 0;
}

RenderedPages PageBuilder::finish() {
    // page_ would otherwise point into the list that is handed out on the next line. The builder
    // is left with no pages but the same page size.
    endPage();
    return std::exchange(pages_, RenderedPages{project_.page, {}});
}

} // namespace zarfin::report
