/*
 * Gives a plain PDF its metadata and, depending on the conformance asked for, its PDF/A marks and
 * an embedded XML invoice, then writes it to disk. finishPdf() hands the bytes to fertigstellen(),
 * which edits them in memory through qpdf: document information, XMP, colour profile and invoice
 * are attached before the writer produces the final bytes. pdfaPart() decides most of the
 * branches, 0 meaning no PDF/A. If finishing fails, the plain PDF is written instead and the
 * failure is still returned.
 */
#include "platform/report/PdfConformance.h"

#include "platform/system/SaveFile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace zarfin::report {

namespace {

// Debian's free sRGB profile (icc-profiles-free), installed by scripts/setup.
const char* const srgbProfil = "/usr/share/color/icc/sRGB.icc";

// A PDF/A part sets the version and comes before the table: pdfa1b gives 1.4, pdfa3b gives 1.7. A
// plain name such as pdf15 gives 1.5, and an unknown or empty one 1.7.
QString pdfVersion(const QString& c) {
    static const QHash<QString, QString> versionen{{"pdf10", "1.0"}, {"pdf11", "1.1"}, {"pdf12", "1.2"},
                                                   {"pdf13", "1.3"}, {"pdf14", "1.4"}, {"pdf15", "1.5"},
                                                   {"pdf16", "1.6"}, {"pdf17", "1.7"}, {"pdf20", "2.0"}};
    const int teil = pdfaPart(c);
    if (teil == 1) return "1.4";
    if (teil > 1) return "1.7";
    return versionen.value(c.toLower(), "1.7");
}

// Conformance letter claimed in the identification. Level A needs a tagged
// structure, which our pages do not carry; Unicode text (U) is what they meet.
QString pdfaLevel(const QString& c) {
    // Needs a conformance that pdfaPart() accepts, as back() must not meet an empty string. pdfa2a
    // becomes U and pdfa1a becomes B, because level U exists only from part 2 on.
    const QChar l = c.back().toUpper();
    if (l == 'B') return "B";
    return pdfaPart(c) == 1 ? "B" : "U";
}

std::string utf8(const QString& s) { return s.toStdString(); }

QString pdfDatum(const QDateTime& t) {
    // The sign is written separately and the parts are taken from the absolute value: -210 minutes
    // give -03'30, and at -30 minutes the hours alone would be 0 and lose the minus.
    const int off = t.offsetFromUtc() / 60;
    return t.toString("'D:'yyyyMMddHHmmss") + (off < 0 ? "-" : "+") +
           QString("%1'%2'").arg(qAbs(off) / 60, 2, 10, QChar('0')).arg(qAbs(off) % 60, 2, 10, QChar('0'));
}

// Qt's ISO format leaves out the offset for local times; converting to a fixed offset makes it
// appear.
QString xmpDatum(const QDateTime& t) { return t.toOffsetFromUtc(t.offsetFromUtc()).toString(Qt::ISODate); }

// Values from outside go into the XML through this, or a title with & or < would break the whole
// packet.
QString x(const QString& s) { return s.toHtmlEscaped(); }

struct Rechnung {
    QString namensraum, dateiname, version, level;
};

// Version 2.0 has its own namespace and writes its version as 2p0; any other value falls back to
// the Factur-X schema with 1.0.
Rechnung rechnungsSchema(const PdfProperties& p) {
    const QString name = p.zugferdName;
    if (p.zugferdVersion == "2.0")
        return {"urn:zugferd:pdfa:CrossIndustryDocument:invoice:2p0#", name, "2p0", p.zugferdLevel};
    return {"urn:factur-x:pdfa:CrossIndustryDocument:invoice:1p0#", name, "1.0", p.zugferdLevel};
}

// Builds the XMP packet as text. Time and producer are passed in because PDF/A wants them to agree
// with the document information dictionary, which is filled from the same values.
QString xmp(const PdfProperties& p, const QDateTime& jetzt, const QString& producer, bool rechnung) {
    const int teil = pdfaPart(p.conformance);
    QString s = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    s += "<rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
         "<dc:format>application/pdf</dc:format>\n";
    // Empty properties are left out here as well as in the information dictionary, so the two do
    // not contradict each other.
    if (!p.title.isEmpty())
        s += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + x(p.title) + "</rdf:li></rdf:Alt></dc:title>\n";
    if (!p.author.isEmpty()) s += "<dc:creator><rdf:Seq><rdf:li>" + x(p.author) + "</rdf:li></rdf:Seq></dc:creator>\n";
    if (!p.subject.isEmpty())
        s += "<dc:description><rdf:Alt><rdf:li xml:lang=\"x-default\">" + x(p.subject) +
             "</rdf:li></rdf:Alt></dc:description>\n";
    s += "</rdf:Description>\n";
    s += "<rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n<xmp:CreatorTool>Zarfin</xmp:CreatorTool>\n"
         "<xmp:CreateDate>" + xmpDatum(jetzt) + "</xmp:CreateDate>\n<xmp:ModifyDate>" + xmpDatum(jetzt) +
         "</xmp:ModifyDate>\n<xmp:MetadataDate>" + xmpDatum(jetzt) + "</xmp:MetadataDate>\n</rdf:Description>\n";
    s += "<rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n<pdf:Producer>" + x(producer) +
         "</pdf:Producer>\n</rdf:Description>\n";
    // The identification is what claims PDF/A, so an ordinary PDF goes without it.
    if (teil > 0)
        s += "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n<pdfaid:part>" +
             QString::number(teil) + "</pdfaid:part>\n<pdfaid:conformance>" + pdfaLevel(p.conformance) +
             "</pdfaid:conformance>\n</rdf:Description>\n";
    if (rechnung) {
        const Rechnung r = rechnungsSchema(p);
        s += "<rdf:Description rdf:about=\"\" xmlns:fx=\"" + r.namensraum + "\">\n<fx:DocumentType>INVOICE</fx:DocumentType>\n"
             "<fx:DocumentFileName>" + x(r.dateiname) + "</fx:DocumentFileName>\n<fx:Version>" + r.version +
             "</fx:Version>\n<fx:ConformanceLevel>" + x(r.level) + "</fx:ConformanceLevel>\n</rdf:Description>\n";
        auto eigenschaft = [](const char* name, const char* text) {
            return QString("<rdf:li rdf:parseType=\"Resource\"><pdfaProperty:name>") + name +
                   "</pdfaProperty:name><pdfaProperty:valueType>Text</pdfaProperty:valueType>"
                   "<pdfaProperty:category>external</pdfaProperty:category><pdfaProperty:description>" + text +
                   "</pdfaProperty:description></rdf:li>\n";
        };
        // PDF/A allows properties outside its predefined schemas only if the file describes them.
        // The four listed here are the four fx properties written above; a new one has to be added
        // in both places, with the same namespace and prefix.
        s += "<rdf:Description rdf:about=\"\" xmlns:pdfaExtension=\"http://www.aiim.org/pdfa/ns/extension/\" "
             "xmlns:pdfaSchema=\"http://www.aiim.org/pdfa/ns/schema#\" xmlns:pdfaProperty=\"http://www.aiim.org/pdfa/ns/property#\">\n"
             "<pdfaExtension:schemas><rdf:Bag><rdf:li rdf:parseType=\"Resource\">\n"
             "<pdfaSchema:schema>Factur-X PDFA Extension Schema</pdfaSchema:schema>\n"
             "<pdfaSchema:namespaceURI>" + r.namensraum + "</pdfaSchema:namespaceURI>\n"
             "<pdfaSchema:prefix>fx</pdfaSchema:prefix>\n<pdfaSchema:property><rdf:Seq>\n" +
             eigenschaft("DocumentFileName", "name of the embedded XML invoice file") +
             eigenschaft("DocumentType", "INVOICE") +
             eigenschaft("Version", "The actual version of the XML schema") +
             eigenschaft("ConformanceLevel", "The conformance level of the embedded XML data") +
             "</rdf:Seq></pdfaSchema:property>\n</rdf:li></rdf:Bag></pdfaExtension:schemas>\n</rdf:Description>\n";
    }
    s += "</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
    return s;
}

// MINIMUM and BASIC WL carry no full invoice: the XML is data beside the
// PDF; every other profile is an alternative to it.
std::string beziehung(const QString& level) {
    return level.compare("MINIMUM", Qt::CaseInsensitive) == 0 || level.compare("BASIC WL", Qt::CaseInsensitive) == 0
               ? "/Data"
               : "/Alternative";
}

// PDF/A needs an output intent to give device colours a defined meaning. The identifier GTS_PDFA1
// also applies to parts 2 and 3.
void ausgabeAbsicht(QPDF& pdf, QPDFObjectHandle root, const QByteArray& profil) {
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, profil.toStdString());
    // The number of colour components in the profile; it must match the profile's colour space,
    // three for RGB.
    stream.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(3));
    QPDFObjectHandle absicht = QPDFObjectHandle::newDictionary();
    absicht.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    absicht.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFA1"));
    absicht.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    absicht.replaceKey("/Info", QPDFObjectHandle::newString("sRGB IEC61966-2.1"));
    absicht.replaceKey("/DestOutputProfile", stream);
    root.replaceKey("/OutputIntents", QPDFObjectHandle::newArray({pdf.makeIndirectObject(absicht)}));
}

// The invoice is reachable in two ways, through the list of embedded files and through /AF on the
// document root, as PDF/A-3 wants an attached file tied to the document. Both use the same file
// specification. The name should equal the one in the XMP, and both come from zugferdName.
void rechnungEinbetten(QPDF& pdf, QPDFObjectHandle root, const PdfProperties& p, const QString& datum) {
    const std::string name = utf8(p.zugferdName);
    auto ef = QPDFEFStreamObjectHelper::createEFStream(pdf, p.zugferdXml.toStdString());
    ef.setSubtype("text/xml").setModDate(utf8(datum)).setCreationDate(utf8(datum));
    auto spec = QPDFFileSpecObjectHelper::createFileSpec(pdf, name, ef);
    spec.setDescription("Factur-X/ZUGFeRD invoice");
    QPDFObjectHandle specObj = spec.getObjectHandle();
    specObj.replaceKey("/AFRelationship", QPDFObjectHandle::newName(beziehung(p.zugferdLevel)));
    QPDFEmbeddedFileDocumentHelper(pdf).replaceEmbeddedFile(name, spec);
    root.replaceKey("/AF", QPDFObjectHandle::newArray({specObj}));
}

} // namespace

// Accepts exactly pdfa, a part from 1 to 3 and a level a, b or u, in upper or lower case; the rest
// gives 0. PDFA2U gives 2, while pdfa1u gives 0 since part 1 has no such level, and pdfa4b gives 0
// too.
int pdfaPart(const QString& conformance) {
    const QString c = conformance.toLower();
    if (c.size() != 6 || !c.startsWith("pdfa")) return 0;
    const int teil = c[4].digitValue();
    const QChar l = c[5];
    return teil >= 1 && teil <= 3 && (l == 'a' || l == 'b' || l == 'u') && !(teil == 1 && l == 'u') ? teil : 0;
}

namespace {

Ergebnis dateiSchreiben(const QString& path, const char* daten, qint64 länge) {
    QString grund;
    // fromRawData() does not copy, so the caller's bytes must stay alive until saveWhole()
    // returns.
    if (system::saveWhole(path, QByteArray::fromRawData(daten, länge), &grund)) return Ergebnis::erledigt();
    return Ergebnis::fehlgeschlagen("Die Datei " + path + " kann nicht geschrieben werden.", grund);
}

Ergebnis fertigstellen(const QByteArray& plain, const QString& path, const PdfProperties& p) {
    const int teil = pdfaPart(p.conformance);
    // Only part 3 permits attachments of any format. With another conformance the invoice is left
    // out without an error.
    const bool rechnung = teil == 3 && !p.zugferdName.isEmpty();
    QByteArray profil;
    // Read before the PDF is touched, so a missing profile ends the work early with its own
    // message. Ordinary PDFs do not need it.
    if (teil > 0) {
        QFile f(srgbProfil);
        if (!f.open(QIODevice::ReadOnly))
            return Ergebnis::fehlgeschlagen(QStringLiteral("Das Farbprofil %1 für PDF/A fehlt.").arg(srgbProfil), f.errorString());
        profil = f.readAll();
    }
    try {
        QPDF pdf;
        // qpdf reads from the buffer without copying it, so plain must outlive pdf. The path
        // serves only as a name in qpdf's messages; nothing is read from it.
        pdf.processMemoryFile(QFile::encodeName(path).constData(), plain.constData(), size_t(plain.size()));
        QPDFObjectHandle root = pdf.getRoot();
        // One moment for all the dates: taking the time again could put different seconds into the
        // XMP and the information dictionary.
        const QDateTime jetzt = QDateTime::currentDateTime();
        const QString datum = pdfDatum(jetzt);
        const QString producer = "Zarfin (qpdf " + QString::fromStdString(QPDF::QPDFVersion()) + ")";

        // A new dictionary takes the place of the one the PDF came with, so no older entry can
        // disagree with the XMP.
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        auto text = [&](const char* key, const QString& wert) {
            if (!wert.isEmpty()) info.replaceKey(key, QPDFObjectHandle::newUnicodeString(utf8(wert)));
        };
        text("/Title", p.title);
        text("/Author", p.author);
        text("/Subject", p.subject);
        text("/Creator", "Zarfin");
        text("/Producer", producer);
        info.replaceKey("/CreationDate", QPDFObjectHandle::newString(utf8(datum)));
        info.replaceKey("/ModDate", QPDFObjectHandle::newString(utf8(datum)));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));

        QPDFObjectHandle meta = QPDFObjectHandle::newStream(&pdf, xmp(p, jetzt, producer, rechnung).toStdString());
        meta.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/Metadata"));
        meta.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/XML"));
        root.replaceKey("/Metadata", meta);
        if (teil > 0) ausgabeAbsicht(pdf, root, profil);
        if (rechnung) rechnungEinbetten(pdf, root, p, datum);

        QPDFWriter w(pdf);
        w.setOutputMemory();
        // Object streams exist only from PDF 1.5 on and would not be allowed in a file marked 1.4,
        // which PDF/A-1 uses.
        w.setObjectStreamMode(qpdf_o_disable);
        // Forced, because qpdf would otherwise keep the input's version where that is higher.
        w.forcePDFVersion(utf8(pdfVersion(p.conformance)));
        w.write();
        const std::shared_ptr<Buffer> puffer = w.getBufferSharedPointer();
        // The writer's buffer is passed on without a copy; puffer keeps it alive during the call.
        return dateiSchreiben(path, reinterpret_cast<const char*>(puffer->getBuffer()), qint64(puffer->getSize()));
    } catch (const std::exception& e) {
        // qpdf reports its errors as exceptions; here they become an ordinary result with the
        // reason attached.
        return Ergebnis::fehlgeschlagen("Die PDF-Datei " + path + " kann nicht fertiggestellt werden.",
                                        QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

// The plain PDF lies only in memory: one file written and synced instead of
// two, the second read back from the first.
Ergebnis finishPdf(const QByteArray& plain, const QString& path, const PdfProperties& p) {
    const Ergebnis fertig = fertigstellen(plain, path, p);
    if (fertig.istErledigt()) return fertig;
    // Not even the plain PDF can be written: that is the reason to give.
    if (const Ergebnis roh = dateiSchreiben(path, plain.constData(), plain.size()); !roh.istErledigt()) return roh;
    // The path now holds the plain PDF, without the added metadata, profile or invoice. The
    // failure is returned all the same, so a caller must not take the file's presence for success.
    return fertig;
}

} // namespace zarfin::report
