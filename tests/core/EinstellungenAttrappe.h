// Settings rows in memory for the user tests, with the trim rules of the settings table;
// installed for the lifetime of the object, with the login state reset.
#pragma once

#include "core/Benutzer.h"
#include "core/Einstellungsquelle.h"

#include <map>

namespace zarfin::test {

class EinstellungenAttrappe final : public Einstellungsquelle {
public:
    struct Zeile {
        QString Wert;
        QString Memo;
    };
    std::map<QString, Zeile> zeilen;

    EinstellungenAttrappe() : vorher_(EinstellungsquelleSetzen(this)) { zustandLeeren(); }
    ~EinstellungenAttrappe() override {
        EinstellungsquelleSetzen(vorher_);
        zustandLeeren();
    }

    QString lesen(const QString& Schlüssel, bool Memo, bool Ungetrimmt) override {
        const auto it = zeilen.find(Schlüssel);
        if (it == zeilen.end()) return {};
        if (Memo) return it->second.Memo.trimmed();
        return Ungetrimmt ? it->second.Wert : it->second.Wert.trimmed();
    }
    void schreiben(const QString& Schlüssel, const QString& Wert, bool Memo) override {
        (Memo ? zeilen[Schlüssel].Memo : zeilen[Schlüssel].Wert) = Wert;
    }

    QString wert(const QString& Schlüssel) const { return zeilen.count(Schlüssel) ? zeilen.at(Schlüssel).Wert : QString(); }
    QString memo(const QString& Schlüssel) const { return zeilen.count(Schlüssel) ? zeilen.at(Schlüssel).Memo : QString(); }

private:
    static void zustandLeeren() {
        BenutzerverwaltungAktiv = false;
        AdministratorAngemeldet = false;
        AngemeldeterBenutzer = {};
    }
    Einstellungsquelle* vorher_;
};

} // namespace zarfin::test
