// Row-by-row writing in batches: each batch of rows is one database
// transaction, so a run over many rows writes the file once per batch instead
// of once per row. A row that fails is counted alone and the run goes on; the
// rows of a batch that cannot be committed count as failed.
#pragma once

#include "database/Transaktion.h"
#include "platform/jet/LogError.h"

#include <memory>

namespace zarfin {

class Stapelschreiber {
public:
    explicit Stapelschreiber(QString schritt, int größe = 5000) : schritt_(std::move(schritt)), größe_(größe) {}
    ~Stapelschreiber() { abschließen(); }
    Stapelschreiber(const Stapelschreiber&) = delete;
    Stapelschreiber& operator=(const Stapelschreiber&) = delete;

    // Runs one row's write; false (logged, counted) when it threw. `zurücksetzen`
    // runs after a failure, to leave the row's edit.
    template <class F, class R>
    bool zeile(F&& schreiben, R&& zurücksetzen) {
        if (!offen_) offen_ = std::make_unique<database::Transaktion>();
        try {
            schreiben();
        } catch (const std::exception& fehler) {
            jet::logError(schritt_, fehler);
            ++fehler_;
            try {
                zurücksetzen();
            } catch (const std::exception& zweiter) {
                jet::logError(schritt_, zweiter);
            }
            return false;
        }
        if (++imStapel_ >= größe_) abschließen();
        return true;
    }

    // Commits the open batch.
    void abschließen() {
        if (!offen_) return;
        try {
            offen_->commit();
            geschrieben_ += imStapel_;
        } catch (const std::exception& fehler) {
            jet::logError(schritt_, fehler);
            fehler_ += imStapel_;
        }
        offen_.reset();
        imStapel_ = 0;
    }

    // Rows committed, rows failed (after abschließen).
    int geschrieben() const { return geschrieben_; }
    int fehler() const { return fehler_; }

private:
    QString schritt_;
    int größe_;
    std::unique_ptr<database::Transaktion> offen_;
    int imStapel_ = 0;
    int geschrieben_ = 0;
    int fehler_ = 0;
};

} // namespace zarfin
