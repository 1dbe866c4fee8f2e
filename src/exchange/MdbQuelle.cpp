// A Jet (Access) file as an import source through mdbtools (libmdb): the
// catalogue's user tables, their columns with the engine's type numbers (libmdb
// uses the same), indexes, and rows in the table's own order. libmdb hands
// every value over as UTF-8 text; it is typed here by its column.
#include "exchange/Importquelle.h"

#include "core/DateiHilfen.h"
#include "platform/jet/Constants.h"
#include "platform/jet/Errors.h"

#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <mdbtools.h>
#include <vector>

namespace zarfin {

namespace {

// Memos longer than this arrive cut.
constexpr size_t kBindegröße = 1 << 18;

// Owns libmdb's definition of one table for the length of one call, with its columns already read.
// Copying is barred because the destructor frees the definition, and a second owner would free it
// again.
struct Tabelle {
    MdbTableDef* def = nullptr;
    Tabelle(MdbCatalogEntry* eintrag) : def(mdb_read_table(eintrag)) {
        if (!def) jet::raise(jet::kDatabaseDamaged, QString::fromUtf8(eintrag->object_name));
        mdb_read_columns(def);
    }
    ~Tabelle() { mdb_free_tabledef(def); }
    Tabelle(const Tabelle&) = delete;
    Tabelle& operator=(const Tabelle&) = delete;
};

// Types the text libmdb delivered by the column's type. An empty column gives a null value, so a
// text of length 0 arrives as null too; a Yes/No column ignores leer and is false unless its text
// is "1" or "true".
QVariant getypt(int typ, const QByteArray& text, bool leer) {
    switch (typ) {
    case MDB_BOOL: return text == "1" || text.compare("true", Qt::CaseInsensitive) == 0;
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        if (leer) return {};
        return text.toLongLong();
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC: {
        if (leer) return {};
        bool ok = false;
        const double d = text.toDouble(&ok);
        // A text such as "12,5" fails the parse above and becomes 12.5 under a default locale with
        // a decimal comma.
        return ok ? QVariant(d) : QVariant(QLocale().toDouble(QString::fromUtf8(text)));
    }
    case MDB_DATETIME: {
        if (leer) return {};
        // The pattern must match the one Mdbdatei's constructor gives to mdb_set_date_fmt; a text
        // that does not fit it becomes null.
        const QDateTime zeit = QDateTime::fromString(QString::fromUtf8(text), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return zeit.isValid() ? QVariant(zeit) : QVariant();
    }
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_REPID: return leer ? QVariant() : QVariant(QString::fromUtf8(text));
    default: return {}; // OLE and binary values are not imported
    }
}

class Mdbdatei final : public Importquelle {
public:
    explicit Mdbdatei(const QString& pfad) {
        // mdbtools opens by name: it is handed the file opened here, which stays what it is.
        QuelldateiÖffnen(datei_, pfad);
        // Handle 7 gives "/proc/self/fd/7". The path holds only while datei_ is open.
        const QByteArray datei = "/proc/self/fd/" + QByteArray::number(datei_.handle());
        mdb_ = mdb_open(datei.constData(), MDB_NOFLAGS);
        if (!mdb_) jet::raise(jet::kUnrecognizedFormat, pfad);
        if (!mdb_read_catalog(mdb_, MDB_TABLE)) {
            // A constructor that throws never runs its destructor, so the handle is closed here
            // before the raise.
            mdb_close(mdb_);
            jet::raise(jet::kUnrecognizedFormat, pfad);
        }
        mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
        // Lesen sizes its buffers by the same constant; a larger bind size alone would let libmdb
        // write past them.
        mdb_set_bind_size(mdb_, kBindegröße);
    }
    ~Mdbdatei() override { mdb_close(mdb_); }

    QStringList Tabellen() const override {
        QStringList namen;
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* eintrag = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (eintrag->object_type == MDB_TABLE && !mdb_is_system_table(eintrag))
                namen.append(QString::fromUtf8(eintrag->object_name));
        }
        return NachNamenSortiert(namen);
    }

    // Columns come in the order in which Lesen delivers their values, so a position in this list
    // also indexes a row. A text column of 100 bytes is reported with size 50 for Jet 4 and 100
    // for Jet 3; other types have size 0.
    QList<Quellfeld> Felder(const QString& tabelle) const override {
        Tabelle t(eintrag(tabelle));
        QList<Quellfeld> felder;
        for (guint i = 0; i < t.def->num_cols; ++i) {
            auto* spalte = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i));
            // getypt delivers these values as double, so the reported type has to say the same.
            const int typ = spalte->col_type == MDB_NUMERIC ? jet::dbDouble : spalte->col_type;
            // Jet 4 keeps text in two bytes a character.
            const long größe = typ == jet::dbText ? (mdb_->f->jet_version == MDB_VER_JET3 ? spalte->col_size : spalte->col_size / 2) : 0;
            felder.append({QString::fromUtf8(spalte->name), typ, größe});
        }
        return felder;
    }

    QStringList Indizes(const QString& tabelle) const override {
        Tabelle t(eintrag(tabelle));
        // Tabelle reads the columns only; the index list is filled by this call.
        mdb_read_indices(t.def);
        QStringList namen;
        for (guint i = 0; i < t.def->num_idxs; ++i) {
            auto* index = static_cast<MdbIndex*>(g_ptr_array_index(t.def->indices, i));
            // Type 2 is the far side of a relation, not an index of the table.
            if (index->index_type != 2) namen.append(QString::fromUtf8(index->name));
        }
        return namen;
    }

    void Lesen(const QString& tabelle, const std::function<void(const QVariantList&)>& zeile) const override {
        Tabelle t(eintrag(tabelle));
        const guint n = t.def->num_cols;
        // libmdb keeps the addresses bound below and writes each row into them, so these vectors
        // must not be resized while rows are fetched. Each column takes 262145 bytes, so 40
        // columns take about 10 MB.
        std::vector<std::vector<char>> puffer(n, std::vector<char>(kBindegröße + 1));
        std::vector<int> längen(n);
        std::vector<int> typen(n);
        for (guint i = 0; i < n; ++i) {
            typen[i] = static_cast<MdbColumn*>(g_ptr_array_index(t.def->columns, i))->col_type;
            mdb_bind_column(t.def, int(i) + 1, puffer[i].data(), &längen[i]);
        }
        mdb_rewind_table(t.def);
        QVariantList werte;
        while (mdb_fetch_row(t.def)) {
            werte.clear();
            for (guint i = 0; i < n; ++i) {
                // The bytes are copied out because the next fetch overwrites the buffer; a
                // negative length counts as empty.
                const QByteArray text(puffer[i].data(), qsizetype(qMax(0, längen[i])));
                werte.append(getypt(typen[i], text, längen[i] <= 0));
            }
            zeile(werte);
        }
    }

private:
    // Finds the table by name, ignoring case. The entry belongs to mdb_, so callers do not free
    // it; an unknown name raises, so they need no check for null.
    MdbCatalogEntry* eintrag(const QString& tabelle) const {
        for (guint i = 0; i < mdb_->num_catalog; ++i) {
            auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (e->object_type == MDB_TABLE && tabelle.compare(QString::fromUtf8(e->object_name), Qt::CaseInsensitive) == 0)
                return e;
        }
        jet::raise(jet::kNoSuchTable, tabelle);
    }

    QFile datei_;
    MdbHandle* mdb_ = nullptr;
};

} // namespace

std::unique_ptr<Importquelle> MdbQuelle(const QString& datei) { return std::make_unique<Mdbdatei>(datei); }

} // namespace zarfin
