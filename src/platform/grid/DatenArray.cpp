/*
 * Keeps a table as sparse rows: each row is a vector of column and value pairs in ascending column
 * order, so a cell is found by binary search and a missing pair reads as an invalid QVariant. Row
 * and column numbers from callers become offsets from the lower bounds before a vector is touched.
 * ReDim sets the bounds, while inserting and deleting rows moves only the upper row bound.
 */
#include "platform/grid/DatenArray.h"

#include <algorithm>

namespace zarfin::grid {

namespace {

auto spalteVor(const std::pair<int, QVariant>& z, int s) { return z.first < s; }

} // namespace

const QVariant* DatenArray::zelle(const Zeile& zeile, int s) {
    auto it = std::lower_bound(zeile.begin(), zeile.end(), s, spalteVor);
    return it != zeile.end() && it->first == s ? &it->second : nullptr;
}

void DatenArray::Clear() {
    for (Zeile& zeile : zeilen_) zeile.clear();
}

void DatenArray::ReDim(qint64 zeileVon, qint64 zeileBis, int spalteVon, int spalteBis) {
    const int spalten = std::max(0, spalteBis - spalteVon + 1);
    std::vector<Zeile> neu(size_t(std::max<qint64>(0, zeileBis - zeileVon + 1)));
    for (size_t z = 0; z < neu.size(); ++z) {
        // With an old lower bound of 1 and a new one of 0, new row 0 gives -1 and stays empty, and
        // new row 1 takes old row 0.
        qint64 alt = zeileVon + qint64(z) - zeileVon_;
        if (alt < 0 || alt >= qint64(zeilen_.size())) continue;
        for (auto& [altSpalte, wert] : zeilen_[size_t(alt)]) {
            // The shift is the same for the whole row, so appending keeps the ascending order that
            // the binary searches need.
            const int s = altSpalte + spalteVon_ - spalteVon;
            if (s >= 0 && s < spalten) neu[z].emplace_back(s, std::move(wert));
        }
    }
    QList<int> typen(spalten, Variant);
    for (int s = 0; s < spalten; ++s) {
        int altSpalte = spalteVon + s - spalteVon_;
        if (altSpalte >= 0 && altSpalte < typen_.size()) typen[s] = typen_[altSpalte];
    }
    // The bounds change only here because both loops above still translate with the old ones.
    zeileVon_ = zeileVon;
    spalteVon_ = spalteVon;
    spalten_ = spalten;
    zeilen_ = std::move(neu);
    typen_ = typen;
}

bool DatenArray::inBounds(qint64 zeile, int spalte) const {
    return zeile >= zeileVon_ && zeile - zeileVon_ < qint64(zeilen_.size()) && spalte >= spalteVon_ &&
           spalte - spalteVon_ < spalten_;
}

QVariant DatenArray::Value(qint64 zeile, int spalte) const {
    if (!inBounds(zeile, spalte)) return {};
    const QVariant* wert = zelle(zeilen_[size_t(zeile - zeileVon_)], spalte - spalteVon_);
    return wert ? *wert : QVariant();
}

bool DatenArray::setValue(qint64 zeile, int spalte, const QVariant& wert) {
    if (!inBounds(zeile, spalte)) return false;
    Zeile& z = zeilen_[size_t(zeile - zeileVon_)];
    const int s = spalte - spalteVon_;
    auto it = std::lower_bound(z.begin(), z.end(), s, spalteVor);
    const bool da = it != z.end() && it->first == s;
    // Only an invalid QVariant empties the cell; a valid one that is null is stored as a pair.
    if (!wert.isValid()) {
        if (da) z.erase(it);
    } else if (da) {
        it->second = wert;
    } else {
        // lower_bound already gave the place that keeps the row ascending.
        z.emplace(it, s, wert);
    }
    return true;
}

void DatenArray::ReserveCells(qint64 zeile, int anzahl) {
    if (inBounds(zeile, spalteVon_)) zeilen_[size_t(zeile - zeileVon_)].reserve(size_t(std::max(0, anzahl)));
}

void DatenArray::InsertRows(qint64 zeile, qint64 anzahl) {
    // A row below the lower bound inserts at the front, one past the end appends.
    qint64 stelle = std::clamp<qint64>(zeile - zeileVon_, 0, qint64(zeilen_.size()));
    zeilen_.insert(zeilen_.begin() + stelle, size_t(std::max<qint64>(0, anzahl)), Zeile());
}

void DatenArray::DeleteRows(qint64 zeile, qint64 anzahl) {
    qint64 von = zeile - zeileVon_;
    if (von < 0 || von >= qint64(zeilen_.size()) || anzahl <= 0) return;
    // A count that runs past the end is cut: with 5 rows, von 3 and anzahl 10 delete two rows.
    qint64 bis = std::min<qint64>(qint64(zeilen_.size()), von + anzahl);
    zeilen_.erase(zeilen_.begin() + von, zeilen_.begin() + bis);
}

int DatenArray::ColumnType(int spalte) const {
    int s = spalte - spalteVon_;
    return s >= 0 && s < typen_.size() ? typen_[s] : Variant;
}

void DatenArray::setColumnType(int spalte, int typ) {
    int s = spalte - spalteVon_;
    if (s >= 0 && s < typen_.size()) typen_[s] = typ;
}

void DatenArray::Sort(int spalte, bool aufsteigend) {
    int s = spalte - spalteVon_;
    if (s < 0 || s >= spalten_) return;
    static const QVariant leer;
    auto kleiner = [s](const Zeile& a, const Zeile& b) {
        const QVariant* pa = zelle(a, s);
        const QVariant* pb = zelle(b, s);
        const QVariant &x = pa ? *pa : leer, &y = pb ? *pb : leer;
        // Null comes before every value and equals another Null.
        if (x.isNull() || y.isNull()) return x.isNull() && !y.isNull();
        // One text is enough to compare both as texts, so "10" sorts before "9".
        if (x.typeId() == QMetaType::QString || y.typeId() == QMetaType::QString)
            return x.toString().compare(y.toString(), Qt::CaseInsensitive) < 0;
        return QVariant::compare(x, y) == QPartialOrdering::Less;
    };
    std::stable_sort(zeilen_.begin(), zeilen_.end(), [&](const Zeile& a, const Zeile& b) {
        // Swapping the arguments, not negating the result, keeps equal rows unordered as
        // stable_sort requires; descending therefore puts Null last.
        return aufsteigend ? kleiner(a, b) : kleiner(b, a);
    });
}

} // namespace zarfin::grid
