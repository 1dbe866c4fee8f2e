/*
 * Turns typed rows into a workbook with one sheet through libxlsxwriter. begin() creates the new
 * file, opens the workbook on it and prepares the sheet and the cell formats that row() picks from
 * by value type. row() appends at a running row number, and finish() closes the workbook before
 * the file is put in place, because the library completes it only then. A failed step returns
 * false with the reason in error_.
 */
#include "platform/tablefile/TableFile.h"

#include "platform/system/NewFile.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <memory>

#include <xlsxwriter.h>

namespace zarfin::tablefile {

namespace {

// What spreadsheet programs accept as a sheet name: up to 31 characters, none of []:*?/\.
QByteArray blattName(const QString& name) {
    static const QRegularExpression verboten(QStringLiteral(R"([\[\]:*?/\\])"));
    // The order matters: trimming after the cut also drops a blank that the cut left at the end,
    // and the apostrophe is looked for once no blank can hide it. "Umsatz 01/2026" becomes "Umsatz
    // 01_2026"; a name of blanks alone ends up as "Tabelle1".
    QString n = QString(name).replace(verboten, QStringLiteral("_")).left(31).trimmed();
    if (n.startsWith(u'\'')) n[0] = u'_';
    return (n.isEmpty() ? QStringLiteral("Tabelle1") : n).toUtf8();
}

class Xlsx final : public Writer {
public:
    Xlsx(const QString& path, const QString& sheet) : ziel_(path), blatt_(blattName(sheet)) {}
    ~Xlsx() override {
        // Reached with an open workbook when finish() was never called; closing it frees the
        // library's memory, while datei_ still exists.
        if (buch_) workbook_close(buch_);
    }

    bool begin(const QList<Column>& columns) override {
        spalten_ = columns;
        lxw_workbook_options optionen{};
        // In this mode the library keeps only the current row, so rows must be written in
        // ascending order and an earlier one cannot be changed.
        optionen.constant_memory = LXW_TRUE;
        // The library writes the workbook by name: the name of the new file's descriptor,
        // which no other user can make lead elsewhere.
        datei_ = std::make_unique<system::NewFile>(ziel_);
        if (datei_->handle() < 0) return fehler(datei_->errorString());
        buch_ = workbook_new_opt(QFile::encodeName(datei_->descriptorPath()).constData(), &optionen);
        if (!buch_) return fehler(QStringLiteral("Die Datei kann nicht angelegt werden."));
        blattZeiger_ = workbook_add_worksheet(buch_, blatt_.constData());
        fett_ = workbook_add_format(buch_);
        format_set_bold(fett_);
        datum_ = workbook_add_format(buch_);
        format_set_num_format(datum_, "dd.mm.yyyy");
        zeit_ = workbook_add_format(buch_);
        format_set_num_format(zeit_, "dd.mm.yyyy hh:mm:ss");
        geld_ = workbook_add_format(buch_);
        format_set_num_format(geld_, "#,##0.00");
        if (!blattZeiger_) return fehler(QStringLiteral("Das Tabellenblatt kann nicht angelegt werden."));
        // Without columns zeile_ stays 0, and the first data row takes the sheet's top row.
        if (columns.isEmpty()) return true;
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (!prüfen(worksheet_write_string(blattZeiger_, 0, lxw_col_t(i), columns[i].name.toUtf8().constData(), fett_)))
                return false;
        zeile_ = 1;
        return true;
    }

    bool row(const QVariantList& values) override {
        // zeile_ counts from 0, so the last row accepted is 1048575; with a names row that leaves
        // room for 1048575 data rows.
        if (zeile_ >= kMostSheetRows) return fehler(QStringLiteral("Mehr als %1 Zeilen passen nicht auf ein Tabellenblatt.").arg(kMostSheetRows));
        const auto r = lxw_row_t(zeile_);
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant& v = values[i];
            const auto c = lxw_col_t(i);
            const FieldKind art = i < spalten_.size() ? spalten_[i].kind : FieldKind::Text;
            lxw_error e = LXW_NO_ERROR;
            // Null of whatever type is sent to the first case and leaves its cell empty; later
            // values keep their columns, since the column comes from the index.
            switch (v.isNull() ? QMetaType::UnknownType : v.typeId()) {
            case QMetaType::UnknownType: continue;
            case QMetaType::Bool: e = worksheet_write_boolean(blattZeiger_, r, c, v.toBool(), nullptr); break;
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                // Currency changes only the display: the cell holds 1234.5 and shows two decimals.
                e = worksheet_write_number(blattZeiger_, r, c, v.toDouble(), art == FieldKind::Currency ? geld_ : nullptr);
                break;
            case QMetaType::QDate:
            case QMetaType::QDateTime: {
                const QDateTime t = v.toDateTime();
                lxw_datetime d{t.date().year(), t.date().month(), t.date().day(), t.time().hour(), t.time().minute(), double(t.time().second())};
                // A plain date converts to midnight and so gets the date format, as does a date
                // with time 00:00:00; 08:15 gets the format with the time.
                e = worksheet_write_datetime(blattZeiger_, r, c, &d, t.time() == QTime(0, 0) ? datum_ : zeit_);
                break;
            }
            default: {
                const QString text = v.toString();
                if (text.isEmpty()) continue;
                e = worksheet_write_string(blattZeiger_, r, c, text.toUtf8().constData(), nullptr);
            }
            }
            if (!prüfen(e)) return false;
        }
        ++zeile_;
        return true;
    }

    bool finish() override {
        const lxw_error e = workbook_close(buch_);
        // Cleared before the result is looked at: workbook_close() frees the workbook even when it
        // fails, and the destructor would otherwise close it again.
        buch_ = nullptr;
        const std::unique_ptr<system::NewFile> datei = std::move(datei_);
        if (e != LXW_NO_ERROR) return fehler(QString::fromUtf8(lxw_strerror(e)));
        // The workbook is the writing user's; one it replaces keeps its access for the other users.
        if (datei->putInPlace()) return true;
        error_ = datei->errorString();
        return false;
    }

private:
    bool prüfen(lxw_error e) { return e == LXW_NO_ERROR || fehler(QString::fromUtf8(lxw_strerror(e))); }
    bool fehler(const QString& text) {
        error_ = ziel_ + QStringLiteral(": ") + text;
        return false;
    }

    QString ziel_;
    std::unique_ptr<system::NewFile> datei_;
    QByteArray blatt_;
    QList<Column> spalten_;
    lxw_workbook* buch_ = nullptr;
    lxw_worksheet* blattZeiger_ = nullptr;
    // The sheet and these formats belong to the workbook and are gone once it is closed.
    lxw_format *fett_ = nullptr, *datum_ = nullptr, *zeit_ = nullptr, *geld_ = nullptr;
    qint64 zeile_ = 0;
};

} // namespace

std::unique_ptr<Writer> xlsxWriter(const QString& path, const QString& sheet) { return std::make_unique<Xlsx>(path, sheet); }

} // namespace zarfin::tablefile
