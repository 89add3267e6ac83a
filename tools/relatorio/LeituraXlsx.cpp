/*
 * Opens an xlsx package as a zip and turns it back into properties and rows. The constructor loads
 * the custom properties; percorreLinhas follows the workbook and its relationships to the sheets'
 * parts, loads the shared strings, then runs percorreFolha on one sheet after another, which feeds
 * the XML parser block by block and hands each row to the caller. Small parts are read whole by
 * membro and walked by percorreXml. All of them share one zip handle with a single current entry,
 * so a part must be closed before the next is located. ValorCelula stands apart and converts cells
 * already read.
 */
#include "LeituraXlsx.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>

#include <unzip.h>

#include <cmath>
#include <utility>

namespace cli {

namespace {

// Parts a workbook describes itself in are small; a larger one is not ours.
constexpr qint64 kLimiteParte = 64 << 20;
// A row wider than any report's is not one.
constexpr int kColunasMaximo = 16384;

// The class keeps the handle as void *, so that its header needs no unzip.h.
unzFile zip(void *z) { return static_cast<unzFile>(z); }

// Never returns, so callers go on after a failed check without a return of their own.
[[noreturn]] void ilegivel(const QString &motivo)
{
    throw ArquivoIlegivel(QStringLiteral("não é uma planilha legível: %1").arg(motivo));
}

// The zero-based column of a cell reference ("AB12" is 27); -1 when it has none.
int colunaDaReferencia(QStringView ref)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isUpper() && ref[i].unicode() < 128; ++i) {
        // Letters count from 1 to 26, with no zero digit: "AB" gives 1 * 26 + 2 = 28, and the
        // return takes off one for column 27.
        c = c * 26 + (ref[i].unicode() - 'A' + 1);
        // Tested at each letter, so that a long run of letters stops before `c` can overflow.
        // "XFD" gives exactly 16384 and passes; "XFE" does not.
        if (c > kColunasMaximo)
            return -1;
    }
    return i == 0 ? -1 : c - 1;
}

// The one-based row of a cell reference: "AB12" gives 12. Whatever follows the letters must be a
// number as a whole, so "A1:B2", "AB" and "A0" all give -1.
int linhaDaReferencia(QStringView ref)
{
    qsizetype i = 0;
    while (i < ref.size() && ref[i].isLetter())
        ++i;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    return ok && r > 0 ? r : -1;
}

// Parses `xml` (a part read whole), giving each element's start to `inicio` and
// its text to `texto` at its end.
void percorreXml(const QByteArray &xml, const QString &parte,
                 const std::function<void(QXmlStreamReader &)> &inicio,
                 const std::function<void(QStringView nome, const QString &texto)> &fim)
{
    QXmlStreamReader x(xml);
    QString texto;
    while (!x.atEnd()) {
        switch (x.readNext()) {
        case QXmlStreamReader::StartElement:
            // Text is dropped at every start and end, so `fim` gets only what came since the last
            // tag: in <a>x<b>y</b>z</a>, b gets "y" and a gets "z".
            texto.clear();
            inicio(x);
            break;
        case QXmlStreamReader::Characters:
            texto += x.text();
            break;
        case QXmlStreamReader::EndElement:
            fim(x.name(), texto);
            texto.clear();
            break;
        default:
            break;
        }
    }
    // An error also ends the loop above, so malformed XML is told from a finished document only
    // here.
    if (x.hasError())
        ilegivel(QStringLiteral("%1: %2").arg(parte, x.errorString()));
}

} // namespace

LeituraXlsx::LeituraXlsx(const QString &arquivo)
{
    m_zip = unzOpen64(QFile::encodeName(arquivo).constData());
    if (!m_zip)
        ilegivel(QStringLiteral("o arquivo não é um pacote zip"));
    // The last argument asks for a case-sensitive match of the name, here and in the other
    // lookups.
    if (unzLocateFile(zip(m_zip), "docProps/custom.xml", 1) != UNZ_OK)
        return; // no properties: the caller says there is no stamp
    QString nome;
    // The value sits in an element inside `property`, named after its type. The flag marks that we
    // are inside, so that any such element's text is taken whatever the type.
    bool emPropriedade = false;
    percorreXml(
        membro(QStringLiteral("docProps/custom.xml")), QStringLiteral("docProps/custom.xml"),
        [&](QXmlStreamReader &x) {
            if (x.name() == u"property") {
                nome = x.attributes().value(QLatin1String("name")).toString();
                emPropriedade = true;
            }
        },
        [&](QStringView elemento, const QString &texto) {
            // The inner element ends before `property` does, so its text has been stored under
            // `nome` by the time the flag falls.
            if (elemento == u"property")
                emPropriedade = false;
            else if (emPropriedade)
                m_propriedades.emplace_back(nome, texto);
        });
}

LeituraXlsx::~LeituraXlsx()
{
    if (m_zip)
        unzClose(zip(m_zip));
}

// Makes the named part the zip's current entry, expands it whole and closes it again. It must not
// be called while another part is being read.
QByteArray LeituraXlsx::membro(const QString &nome)
{
    QByteArray r;
    if (unzLocateFile(zip(m_zip), nome.toUtf8().constData(), 1) != UNZ_OK)
        ilegivel(QStringLiteral("falta '%1'").arg(nome));
    if (unzOpenCurrentFile(zip(m_zip)) != UNZ_OK)
        ilegivel(QStringLiteral("'%1' não se abre").arg(nome));
    char bloco[1 << 16];
    int n = 0;
    while ((n = unzReadCurrentFile(zip(m_zip), bloco, sizeof bloco)) > 0) {
        r.append(bloco, n);
        // Counts the expanded bytes as they come, not a size the package declares, so at most one
        // block beyond the limit is ever held.
        if (r.size() > kLimiteParte)
            break;
    }
    // Reports a bad checksum only when the part was read to its end.
    const int fecho = unzCloseCurrentFile(zip(m_zip));
    // Covers a failed read, a part over the limit and a checksum that does not match; the partial
    // bytes are never returned.
    if (n < 0 || r.size() > kLimiteParte || fecho != UNZ_OK)
        ilegivel(QStringLiteral("'%1' está danificado").arg(nome));
    return r;
}

void LeituraXlsx::percorreLinhas(const Linha &linha)
{
    // The sheets in the workbook's order, through the relationships to their parts.
    QStringList ids;
    percorreXml(
        membro(QStringLiteral("xl/workbook.xml")), QStringLiteral("xl/workbook.xml"),
        [&](QXmlStreamReader &x) {
            // The attribute is matched by its local name, so `r:id` is found under any prefix,
            // while `sheetId` is a different name and is passed over.
            if (x.name() == u"sheet")
                for (const QXmlStreamAttribute &a : x.attributes())
                    if (a.name() == u"id")
                        ids << a.value().toString();
        },
        [](QStringView, const QString &) {});
    QHash<QString, QString> alvos;
    percorreXml(
        membro(QStringLiteral("xl/_rels/workbook.xml.rels")), QStringLiteral("xl/_rels/workbook.xml.rels"),
        [&](QXmlStreamReader &x) {
            if (x.name() != u"Relationship")
                return;
            // Targets are relative to xl/ unless they start with a slash: "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml" only loses its
            // slash, since the lookup is by names without one.
            const QString alvo = x.attributes().value(QLatin1String("Target")).toString();
            alvos.insert(x.attributes().value(QLatin1String("Id")).toString(),
                         alvo.startsWith(u'/') ? alvo.mid(1) : QStringLiteral("xl/") + alvo);
        },
        [](QStringView, const QString &) {});

    QStringList compartilhadas;
    // The part is optional: a workbook with only inline strings or numbers may have none, and the
    // list then stays empty.
    if (unzLocateFile(zip(m_zip), "xl/sharedStrings.xml", 1) == UNZ_OK) {
        QString atual;
        percorreXml(
            membro(QStringLiteral("xl/sharedStrings.xml")), QStringLiteral("xl/sharedStrings.xml"),
            [](QXmlStreamReader &) {},
            [&](QStringView elemento, const QString &texto) {
                if (elemento == u"t")
                    atual += texto; // a rich text's runs, joined
                else if (elemento == u"si")
                    compartilhadas << std::exchange(atual, QString());
            });
    }
    if (ids.isEmpty())
        ilegivel(QStringLiteral("a pasta de trabalho não tem folhas"));
    // The order comes from `ids`; the hash only answers lookups and keeps none.
    for (const QString &id : ids) {
        const auto alvo = alvos.constFind(id);
        if (alvo == alvos.constEnd())
            ilegivel(QStringLiteral("a folha '%1' não tem parte").arg(id));
        percorreFolha(*alvo, compartilhadas, linha);
    }
}

// A pull loop: the parser starts with no data, reports a premature end, gets a block and goes on,
// until the sheet's root has closed and the entry has no more bytes.
void LeituraXlsx::percorreFolha(const QString &nome, const QStringList &compartilhadas, const Linha &linha)
{
    if (unzLocateFile(zip(m_zip), nome.toUtf8().constData(), 1) != UNZ_OK)
        ilegivel(QStringLiteral("falta '%1'").arg(nome));
    if (unzOpenCurrentFile(zip(m_zip)) != UNZ_OK)
        ilegivel(QStringLiteral("'%1' não se abre").arg(nome));
    // Closes the entry if anything below throws, `linha` included, so that the shared handle is
    // left without an open part.
    struct Fecha {
        unzFile z;
        ~Fecha()
        {
            if (z)
                unzCloseCurrentFile(z);
        }
    } fecha{zip(m_zip)};

    QXmlStreamReader x;
    char bloco[1 << 16];
    bool raizFechada = false;
    std::vector<QVariant> celulas;
    int numeroLinha = 0;  // one-based, of the row being read
    int ultimaDada = 1;   // the titles' row is never given
    int coluna = -1;
    QString tipo, texto;
    bool emValor = false;
    // Gives an empty row for each number between the last one given and `ate`, which is itself
    // left to the caller. With row 3 given and `ate` 6, rows 4 and 5 go out and `ultimaDada` ends
    // at 5.
    auto entrega = [&](int ate) {
        // rows the sheet leaves out have every cell empty
        for (; ultimaDada + 1 < ate; ++ultimaDada)
            linha({});
    };
    while (true) {
        const QXmlStreamReader::TokenType t = x.readNext();
        if (x.hasError()) {
            // Not a failure by itself: the parser has used up its data and resumes where it
            // stopped once more is added.
            if (x.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
                const int n = unzReadCurrentFile(zip(m_zip), bloco, sizeof bloco);
                if (n < 0)
                    ilegivel(QStringLiteral("'%1' está danificado").arg(nome));
                // Running out of bytes is the normal end only after </worksheet>; before it, the
                // sheet was cut short.
                if (n == 0 && raizFechada)
                    break;
                if (n == 0)
                    ilegivel(QStringLiteral("'%1' termina no meio").arg(nome));
                x.addData(QByteArray(bloco, n));
                continue;
            }
            ilegivel(QStringLiteral("%1: %2").arg(nome, x.errorString()));
        }
        if (t == QXmlStreamReader::EndDocument)
            break;
        if (t == QXmlStreamReader::StartElement) {
            const QStringView e = x.name();
            if (e == u"row") {
                const int r = x.attributes().value(QLatin1String("r")).toInt();
                // Row numbers only grow. After row 4, r="7" gives 7, while a missing `r`, or one
                // that is not greater, gives 5.
                numeroLinha = r > numeroLinha ? r : numeroLinha + 1;
                celulas.clear();
            } else if (e == u"c") {
                const QXmlStreamAttributes atributos = x.attributes();
                const QStringView ref = atributos.value(QLatin1String("r"));
                // A cell without a reference follows the previous one; `coluna` is -1 at a row's
                // start, so the first such cell falls in column 0.
                const int c = ref.isEmpty() ? coluna + 1 : colunaDaReferencia(ref);
                if (c < 0 || (!ref.isEmpty() && linhaDaReferencia(ref) != numeroLinha))
                    ilegivel(QStringLiteral("%1: célula '%2' fora do lugar").arg(nome, ref));
                coluna = c;
                tipo = atributos.value(QLatin1String("t")).toString();
                texto.clear();
            } else if (e == u"v" || e == u"t") {
                // `v` holds a value and `t` an inline string. Text is gathered only inside them,
                // which keeps a formula's own text out, and is cleared only at the next cell, so
                // an inline string's runs are joined.
                emValor = true;
            } else if (e == u"autoFilter") {
                // the filter spans every row written, a last row of empty cells too
                const QString ref = x.attributes().value(QLatin1String("ref")).toString();
                // "A1:F20" gives 20. Without a colon indexOf returns -1, so the whole reference is
                // read; a reference that yields no row gives -1 and adds nothing.
                const int ultima = linhaDaReferencia(QStringView(ref).mid(ref.indexOf(u':') + 1));
                if (ultima > ultimaDada) {
                    entrega(ultima + 1);
                    ultimaDada = ultima;
                }
            }
        } else if (t == QXmlStreamReader::Characters && emValor) {
            texto += x.text();
        } else if (t == QXmlStreamReader::EndElement) {
            const QStringView e = x.name();
            if (e == u"worksheet") {
                raizFechada = true;
            } else if (e == u"v" || e == u"t") {
                emValor = false;
            } else if (e == u"c") {
                QVariant v;
                // For a shared string the cell's text is an index into `compartilhadas`.
                if (tipo == u"s") {
                    bool ok = false;
                    const int i = texto.toInt(&ok);
                    if (!ok || i < 0 || i >= compartilhadas.size())
                        ilegivel(QStringLiteral("%1: texto compartilhado %2 não existe").arg(nome, texto));
                    v = compartilhadas[i];
                } else if (tipo == u"inlineStr" || tipo == u"str" || tipo == u"e") {
                    v = texto;
                } else if (!texto.isEmpty()) {
                    bool ok = false;
                    const double n = texto.toDouble(&ok);
                    if (!ok)
                        ilegivel(QStringLiteral("%1: número '%2' ilegível").arg(nome, texto));
                    v = n;
                }
                // Empty text counts as an empty cell. The row grows only up to its last filled
                // column: one with just C filled has three entries, the first two null, and a
                // blank row has none.
                if (!v.isNull() && !(v.metaType().id() == QMetaType::QString && v.toString().isEmpty())) {
                    if (celulas.size() <= size_t(coluna))
                        celulas.resize(coluna + 1);
                    celulas[coluna] = v;
                }
            } else if (e == u"row") {
                coluna = -1;
                // Row 1 holds the titles. For later rows the gap before them is filled first, so
                // that rows reach the caller in sheet order.
                if (numeroLinha > 1) {
                    entrega(numeroLinha);
                    linha(celulas);
                    ultimaDada = numeroLinha;
                }
            }
        }
    }
    // The part's checksum is known only once it has been read to its end.
    int n = 0;
    while ((n = unzReadCurrentFile(zip(m_zip), bloco, sizeof bloco)) > 0) {
    }
    // The guard is disarmed so that the entry is closed once, here, where the result can be
    // checked.
    fecha.z = nullptr;
    if (unzCloseCurrentFile(zip(m_zip)) != UNZ_OK || n < 0)
        ilegivel(QStringLiteral("'%1' está danificado").arg(nome));
}

QVariant ValorCelula(const QVariant &celula, TipoColuna tipo)
{
    // Text and empty cells pass unchanged; only a number can be a day count.
    if (celula.metaType().id() != QMetaType::Double)
        return celula;
    switch (tipo) {
    case TipoColuna::Texto:
    case TipoColuna::Inteiro:
    case TipoColuna::Peso:
        return celula;
    case TipoColuna::Data:
    case TipoColuna::DataHora: {
        // Days since 30/12/1899 and the fraction of the day; true for every date
        // after February 1900, the only ones a report holds.
        const double serie = celula.toDouble();
        const double dias = std::floor(serie);
        // Day 61 is 01/03/1900 and day 2958465 is 31/12/9999. A number outside them is returned as
        // it was read, and the finite check catches NaN, which no comparison would.
        if (!std::isfinite(serie) || dias < 61 || dias > 2958465)
            return celula;
        // Rounding to whole seconds absorbs the fraction's binary error: 46090.5 is 09/03/2026
        // with 43200 seconds, 12:00. A fraction that rounds up to 86400 moves on to the next day
        // through addSecs.
        const qint64 segundos = std::llround((serie - dias) * 86400.0);
        const QDateTime dt(QDate(1899, 12, 30).addDays(qint64(dias)), QTime(0, 0));
        if (tipo == TipoColuna::Data)
            return dt.date();
        return dt.addSecs(segundos);
    }
    }
    return celula;
}

} // namespace cli
